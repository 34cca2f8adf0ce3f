import { DEFAULT_LEAVE_TYPES, type LeaveUsage } from './types';

// Counting leave days, checking them against what is left of the entitlement, and reading the
// leave type form.

const DAY_MS = 86_400_000;
const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Midnight UTC of a "YYYY-MM-DD" day: the same moment whatever the machine's time zone. */
function utcDay(value: string): number | null {
  const match = DATE.exec(value);
  if (match === null) return null;
  const ms = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return new Date(ms).toISOString().startsWith(value) ? ms : null;
}

/**
 * Days requested: max(1, ceil((end - start) / one day) + 1), both days read as midnight UTC; 0
 * until both dates are set.
 */
export function leaveDays(start: string, end: string): number {
  const from = utcDay(start);
  const to = utcDay(end);
  if (from === null || to === null) return 0;
  return Math.max(1, Math.ceil((to - from) / DAY_MS) + 1);
}

/** What is wrong with a period before it is sent, or null. */
export function periodProblem(start: string, end: string): string | null {
  if (start === '' || end === '') return null;
  if (utcDay(start) === null || utcDay(end) === null) return 'Enter the dates as YYYY-MM-DD.';
  if (end < start) return 'The leave cannot end before it starts.';
  if (start.slice(0, 4) !== end.slice(0, 4)) {
    return 'A leave cannot run over the end of the year: request the days of each year separately.';
  }
  return null;
}

/** Days beyond the remaining balance, or 0; a type with no fixed entitlement never runs over. */
export function excessDays(usage: LeaveUsage | null, requested: number): number {
  if (usage === null || usage.entitled_days <= 0) return 0;
  return Math.max(0, requested - usage.remaining_days);
}

export const exceedsMessage = (usage: LeaveUsage): string =>
  `Exceeds available balance. Only ${String(usage.remaining_days)} days remaining.`;

export const plural = (count: number, word: string): string =>
  `${String(count)} ${word}${count === 1 ? '' : 's'}`;

/** Whole days 0 or more; empty means 0. */
export function readDaysPerYear(text: string): number | string {
  const trimmed = text.trim();
  if (trimmed === '') return 0;
  if (!/^\d+$/.test(trimmed)) return 'Max days per year must be a whole number, 0 or more.';
  return Number(trimmed);
}

/** Defaults whose name is already taken (in any case) are offered disabled. */
export function availableDefaults(existing: readonly { name: string }[]) {
  const taken = new Set(existing.map((type) => type.name.trim().toLowerCase()));
  return DEFAULT_LEAVE_TYPES.map((type) => ({ type, taken: taken.has(type.name.toLowerCase()) }));
}
