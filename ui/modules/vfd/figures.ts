import { amountOf, formatNumber, type Amount } from '../shared/format';
import type { ReceiptItem, VfdDashboard } from './types';

/** An amount of a receipt or a list: `en-TZ`, at least two fraction digits; missing is 0. */
export const receiptAmount = (value: Amount): string =>
  formatNumber(amountOf(value) ?? 0, { minimumFractionDigits: 2 });

/** The price of one unit: the line amount over the quantity, or the amount when there is none. */
export function unitPrice(item: ReceiptItem): number {
  const amount = amountOf(item.amount) ?? 0;
  const qty = amountOf(item.qty) ?? 0;
  return qty > 0 ? amount / qty : amount;
}

/** "TAX A-18.00%": the standard rate of tax class A, 18 when the receipt has none. */
export function taxClassLabel(rate: Amount): string {
  return `TAX A-${(amountOf(rate) ?? 18).toFixed(2)}%`;
}

/** The quantity as printed: up to three fraction digits, none for whole numbers. */
export const quantityText = (qty: Amount): string => formatNumber(amountOf(qty) ?? 0);

/** The share of synced receipts, in whole percent; 0 when there are none. */
export function syncedShare(dashboard: Pick<VfdDashboard, 'synced_receipts' | 'total_receipts'>) {
  const total = amountOf(dashboard.total_receipts) ?? 0;
  if (total <= 0) return 0;
  return Math.round(((amountOf(dashboard.synced_receipts) ?? 0) / total) * 100);
}

const STATUS_TONES: Record<string, string> = {
  DRAFT: 'bg-muted text-muted-foreground',
  SUBMITTED: 'bg-blue-100 text-blue-800 dark:bg-blue-950 dark:text-blue-300',
  APPROVED: 'bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-300',
  REJECTED: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-300',
  COMPLETED: 'bg-purple-100 text-purple-800 dark:bg-purple-950 dark:text-purple-300',
};

/** The colour classes of a return's status; grey for one it does not know. */
export const statusTone = (status: string): string =>
  STATUS_TONES[status] ?? STATUS_TONES.DRAFT ?? '';

export const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
] as const;

const pad = (value: number): string => String(value).padStart(2, '0');

/** The first and last day of a month (0 = January) of a year, as YYYY-MM-DD. */
export function monthPeriod(year: number, month: number): { start: string; end: string } {
  const last = new Date(year, month + 1, 0).getDate();
  const prefix = `${String(year)}-${pad(month + 1)}`;
  return { start: `${prefix}-01`, end: `${prefix}-${pad(last)}` };
}

/** The form's refusal, in the order it is checked; null when it may be sent. */
export function newReturnProblem(form: { name: string; start: string; end: string }) {
  if (form.name.trim() === '' || form.start === '' || form.end === '') {
    return 'All fields are required';
  }
  if (form.end < form.start) return 'End date must be after start date';
  return null;
}
