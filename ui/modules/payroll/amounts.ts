import { formatMoney, type Amount } from '../shared/format';
import type { SalaryComponent } from './types';

// Reading the amounts typed into the payroll forms, and showing amounts.

export type Reading = { value: number; error?: undefined } | { value?: undefined; error: string };

/** Digits with optional thousands commas in groups of three, and at most two decimals. */
const GROUPED = /^\d{1,3}(,\d{3})+(\.\d{1,2})?$/;
const PLAIN = /^\d+(\.\d{1,2})?$/;

/**
 * An amount typed by the user: "1500000", "1,500,000" and "1,500,000.50" are read as they are
 * meant; anything else ("1,50,0", "1.5.0", "-200", "abc") is refused with a sentence, never
 * misread. `whole` refuses decimals (whole shillings); `positive` refuses 0.
 */
export function readAmount(
  text: string,
  label: string,
  options: { whole?: boolean; positive?: boolean } = {},
): Reading {
  const trimmed = text.trim().replace(/\s+/g, '');
  if (trimmed === '') return { error: `${label} is required.` };
  if (trimmed.startsWith('-')) return { error: `${label} cannot be negative.` };
  if (!PLAIN.test(trimmed) && !GROUPED.test(trimmed)) {
    return { error: `${label} must be a number such as 1500000 or 1,500,000.` };
  }
  const value = Number(trimmed.replace(/,/g, ''));
  if (!Number.isFinite(value)) return { error: `${label} must be a number.` };
  if (options.whole === true && !Number.isInteger(value)) {
    return { error: `${label} must be in whole shillings.` };
  }
  if (options.positive === true && value <= 0) return { error: `${label} must be more than 0.` };
  return { value };
}

/** Hours: a number above 0 and at most 24, fractions allowed ("3.5"). */
export function readHours(text: string): Reading {
  const trimmed = text.trim();
  if (!/^\d+(\.\d+)?$/.test(trimmed)) return { error: 'Hours must be a number such as 3.5.' };
  const value = Number(trimmed);
  if (value <= 0 || value > 24) return { error: 'Hours must be more than 0 and at most 24.' };
  return { value };
}

/** "TZS 1,500,000" in the platform's number format. */
export const money = (value: Amount, currency = 'TZS'): string =>
  formatMoney(value, { currency, format: 'platform' });

/** "Bi-weekly" style: the first underscore as a hyphen. */
export const frequencyLabel = (value: string): string => {
  const text = value.replace('_', '-');
  return text.charAt(0).toUpperCase() + text.slice(1);
};

/** "10%" for a percentage, else "TZS 10" in the structure's currency. */
export const componentAmount = (component: SalaryComponent, currency: string): string =>
  component.is_percentage ? `${String(component.amount)}%` : money(component.amount, currency);
