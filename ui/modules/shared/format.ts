import { isoDate, parseIsoDate } from '../../core/time/calendar';

export type Amount = number | string | null | undefined;

export interface MoneyOptions {
  /** Currency code shown with the amount; "TZS" unless given. */
  currency?: string;
  /** "en-TZ" (point of sale, receipts) or the platform's default number format. */
  format?: 'en-TZ' | 'platform';
  /** At least this many fraction digits (the receipt scanner asks for 2). */
  minimumFractionDigits?: number;
  /** Puts the code after the amount ("1,500 TZS") instead of before it. */
  currencyAfter?: boolean;
}

/** Shown in place of an amount or a date that cannot be read. */
export const UNKNOWN_VALUE = '—';

/** A number from a service field, which may arrive as text ("1500.00"); null when unreadable. */
export function amountOf(value: Amount): number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === 'string' && value.trim() === '') return null;
  const number = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(number) ? number : null;
}

/**
 * An amount with thousands grouped and at most three fraction digits: "1,234,567.568" in the
 * `en-TZ` format, or in the platform's default format.
 */
export function formatNumber(
  value: Amount,
  options: Pick<MoneyOptions, 'format' | 'minimumFractionDigits'> = {},
): string {
  const amount = amountOf(value);
  if (amount === null) return UNKNOWN_VALUE;
  const minimumFractionDigits = Math.min(options.minimumFractionDigits ?? 0, 3);
  return numberFormat(options.format ?? 'en-TZ', minimumFractionDigits).format(amount);
}

// Building a number format costs far more than using one; long tables format thousands of cells.
const numberFormats = new Map<string, Intl.NumberFormat>();

function numberFormat(format: 'en-TZ' | 'platform', minimumFractionDigits: number) {
  const key = `${format}|${String(minimumFractionDigits)}`;
  let found = numberFormats.get(key);
  if (found === undefined) {
    found = new Intl.NumberFormat(format === 'platform' ? undefined : 'en-TZ', {
      minimumFractionDigits,
      maximumFractionDigits: 3,
    });
    numberFormats.set(key, found);
  }
  return found;
}

/** "TZS 1,500" (or "1,500 TZS" when asked); the unknown mark for an unreadable amount. */
export function formatMoney(value: Amount, options: MoneyOptions = {}): string {
  const number = formatNumber(value, options);
  if (number === UNKNOWN_VALUE) return number;
  const currency = options.currency ?? 'TZS';
  return options.currencyAfter === true ? `${number} ${currency}` : `${currency} ${number}`;
}

/** A service date: "YYYY-MM-DD" is that local day; any other text is read as an ISO-8601 moment. */
export function parseServiceDate(value: string | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  if (/^\d{4}-\d{2}-\d{2}$/.test(value)) return parseIsoDate(value);
  const moment = new Date(value);
  return Number.isNaN(moment.getTime()) ? null : moment;
}

/** The platform's local date rendering; the unknown mark for an unreadable value. */
export function formatLocalDate(value: string | null | undefined): string {
  return parseServiceDate(value)?.toLocaleDateString() ?? UNKNOWN_VALUE;
}

/** The platform's local date-and-time rendering; the unknown mark for an unreadable value. */
export function formatLocalDateTime(value: string | null | undefined): string {
  return parseServiceDate(value)?.toLocaleString() ?? UNKNOWN_VALUE;
}

/** The local calendar day of a moment as "YYYY-MM-DD", the form date-only inputs are sent in. */
export const toDateOnly = (date: Date): string => isoDate(date);

/** Today's local calendar day, "YYYY-MM-DD". */
export const todayDateOnly = (now: Date = new Date()): string => isoDate(now);
