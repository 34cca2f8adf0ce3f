import type { FeatureFlag, PosConfig } from '../types';

// The settings form: the flags, the loaded values, and the tax rate shown as a percentage that
// keeps its decimals ("18", "7.5").

/** The stored fraction (number or numeric text) as the percentage text the form starts with. */
export function percentText(rate: unknown): string {
  const value = typeof rate === 'number' ? rate : typeof rate === 'string' ? Number(rate) : NaN;
  if (!Number.isFinite(value)) return '0';
  return String(Math.round(value * 1_000_000) / 10_000);
}

/** The typed percentage as the fraction to save, or the sentence saying what is wrong. */
export function readPercent(text: string): { rate: number } | { error: string } {
  const cleaned = text.trim();
  if (!/^\d+(\.\d+)?$/.test(cleaned)) {
    return { error: 'Tax rate must be a number such as 18 or 7.5' };
  }
  const percent = Number(cleaned);
  if (percent >= 100) return { error: 'Tax rate must be below 100%' };
  if ((cleaned.split('.')[1]?.length ?? 0) > 2) {
    return { error: 'Tax rate can have at most two decimals' };
  }
  return { rate: Math.round(percent * 100) / 10_000 };
}

export const FLAGS: readonly { key: FeatureFlag; label: string; description: string }[] = [
  {
    key: 'barcode_scanning',
    label: 'Barcode Scanning',
    description: 'Enable barcode scanner support at checkout',
  },
  {
    key: 'batch_expiry_tracking',
    label: 'Batch/Expiry Tracking',
    description: 'Track product batches and expiry dates',
  },
  { key: 'multi_branch', label: 'Multi-Branch', description: 'Support multiple store locations' },
  {
    key: 'customer_loyalty',
    label: 'Customer Loyalty',
    description: 'Track customer profiles and loyalty points',
  },
  {
    key: 'advanced_reporting',
    label: 'Advanced Reporting',
    description: 'Enable detailed analytics and reports',
  },
  {
    key: 'thermal_printing',
    label: 'Thermal Printing',
    description: 'Support receipt printing via thermal printers',
  },
  {
    key: 'allow_negative_stock',
    label: 'Allow Negative Stock',
    description: 'Allow sales when stock is insufficient',
  },
  {
    key: 'transfer_requires_acceptance',
    label: 'Transfer Requires Acceptance',
    description: 'Require receiving branch to accept transfers',
  },
];

export const allFlags = (on: boolean) =>
  Object.fromEntries(FLAGS.map((flag) => [flag.key, on])) as Record<FeatureFlag, boolean>;

export interface Form {
  mode: 'simple' | 'full';
  currency: string;
  percent: string;
  inclusive: boolean;
  features: Record<FeatureFlag, boolean>;
}

export const formOf = (config: PosConfig): Form => ({
  mode: config.mode,
  currency: config.currency,
  percent: percentText(config.tax_rate),
  inclusive: config.tax_inclusive ?? true,
  features: { ...allFlags(false), ...config.features },
});

/** Whether the form differs from what was loaded, the rate compared as the percentage shown. */
export function isChanged(form: Form, loaded: Form): boolean {
  const samePercent =
    form.percent.trim() === loaded.percent || Number(form.percent) === Number(loaded.percent);
  return (
    form.mode !== loaded.mode ||
    form.currency !== loaded.currency ||
    !samePercent ||
    form.inclusive !== loaded.inclusive ||
    FLAGS.some((flag) => form.features[flag.key] !== loaded.features[flag.key])
  );
}
