import { formatMoney, formatNumber } from '../shared/format';

// The till's arithmetic, all in whole minor units (hundredths) so that 0.1 + 0.2 is 0.3, and the
// one tax rule the till, the receipt and the service share:
// - prices include tax: the amount due is the cart total; net of tax = round(total / (1 + r));
// - prices exclude tax: tax = round(net x r) and the amount due is net + tax;
// both rounded to whole currency units, halves up.

/** Currency units (as the service sends them) in minor units. */
export const toMinor = (amount: number): number => Math.round(amount * 100);
/** Minor units back to currency units, for the wire. */
export const toMajor = (minor: number): number => minor / 100;
/** "TZS 1,500" from minor units. */
export const money = (minor: number): string => formatMoney(toMajor(minor));

/** A rate such as 0.18 (number or numeric text) in basis points; 0 when it cannot be read. */
export function rateBp(rate: unknown): number {
  if (typeof rate !== 'number' && typeof rate !== 'string') return 0;
  if (typeof rate === 'string' && rate.trim() === '') return 0;
  const value = Number(rate);
  return Number.isFinite(value) && value > 0 ? Math.round(value * 10_000) : 0;
}

/** The rate as a percentage for labels: 1800 → "18", 750 → "7.5". */
export const percentLabel = (bp: number): string => formatNumber(bp / 100, { format: 'en-TZ' });

/** a x b / den, rounded to the nearest whole number, halves up (non-negative integers). */
function mulDivRounded(a: number, b: number, den: number): number {
  const n = BigInt(a) * BigInt(b);
  const d = BigInt(den);
  return Number((2n * n + d) / (2n * d));
}

export interface TaxResult {
  /** Tax in minor units. */
  tax: number;
  /** The amount net of tax in minor units. */
  net: number;
  /** What the customer pays, in minor units. */
  due: number;
}

/** The tax of an amount (minor units) that is the cart total after discounts. */
export function taxOf(amountMinor: number, bp: number, inclusive: boolean): TaxResult {
  if (bp <= 0 || amountMinor <= 0) return { tax: 0, net: amountMinor, due: amountMinor };
  if (inclusive) {
    const net = mulDivRounded(amountMinor, 100, 10_000 + bp) * 100;
    return { tax: amountMinor - net, net, due: amountMinor };
  }
  const tax = mulDivRounded(amountMinor, bp, 1_000_000) * 100;
  return { tax, net: amountMinor, due: amountMinor + tax };
}

export interface ReceiptLine {
  label: string;
  minor: number;
  kind?: 'discount' | 'total';
}

/**
 * The summary lines under a receipt's items: the subtotal (net of tax when prices include it), the
 * VAT line when the rate is above 0, the discount when there is one, and the total due.
 */
export function receiptLines(
  subtotalMinor: number,
  discountMinor: number,
  bp: number,
  inclusive: boolean,
): ReceiptLine[] {
  const amount = subtotalMinor - discountMinor;
  const { tax, net, due } = taxOf(amount, bp, inclusive);
  const lines: ReceiptLine[] = [];
  if (bp > 0 && inclusive) {
    lines.push({ label: 'Subtotal (excl. VAT)', minor: net });
  } else {
    lines.push({ label: 'Subtotal', minor: subtotalMinor });
  }
  if (bp > 0) lines.push({ label: `VAT (${percentLabel(bp)}%)`, minor: tax });
  if (discountMinor > 0) lines.push({ label: 'Discount', minor: discountMinor, kind: 'discount' });
  lines.push({ label: 'Total', minor: due, kind: 'total' });
  return lines;
}

const QUICK_NOTES = [1_000, 2_000, 5_000, 10_000, 20_000, 50_000];

/** Quick cash amounts (minor units): the notes worth at least half the amount due, at most five. */
export const quickAmounts = (dueMinor: number): number[] =>
  QUICK_NOTES.map(toMinor)
    .filter((note) => note * 2 >= dueMinor)
    .slice(0, 5);

/**
 * Cash typed at the till in minor units; null when it is not a plain amount (a number of at most
 * two decimals, not negative).
 */
export function parseCash(text: string): number | null {
  const cleaned = text.replace(/,/g, '').trim();
  if (!/^\d+(\.\d{1,2})?$/.test(cleaned)) return null;
  const [whole = '0', fraction = ''] = cleaned.split('.');
  const minor = Number(whole) * 100 + Number(fraction.padEnd(2, '0'));
  return Number.isSafeInteger(minor) ? minor : null;
}
