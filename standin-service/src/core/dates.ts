import { z } from 'zod';

// Calendar days as the business modules keep them: "YYYY-MM-DD" texts, counted in whole days
// whatever the time zone, since each is read as midnight UTC.

const DAY_MS = 24 * 60 * 60 * 1000;
const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Midnight UTC of a "YYYY-MM-DD" day, or null when the text is not a real calendar day. */
export function dayNumber(value: string): number | null {
  const match = DAY.exec(value);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const ms = Date.UTC(year, month - 1, day);
  const back = new Date(ms);
  if (
    back.getUTCFullYear() !== year ||
    back.getUTCMonth() !== month - 1 ||
    back.getUTCDate() !== day
  ) {
    return null;
  }
  return ms / DAY_MS;
}

/** The "YYYY-MM-DD" text of a day number. */
export const dayText = (day: number): string => new Date(day * DAY_MS).toISOString().slice(0, 10);

/** A calendar day field: "YYYY-MM-DD" naming a real day ("2025-02-30" is refused). */
export const calendarDay = () =>
  z
    .string({ error: 'must be a date such as 2025-03-10' })
    .trim()
    .refine((value) => dayNumber(value) !== null, 'must be a date such as 2025-03-10');

/** Days from `start` to `end`, both counted; 0 when the end is before the start. */
export function inclusiveDays(start: string, end: string): number {
  const from = dayNumber(start);
  const to = dayNumber(end);
  if (from === null || to === null || to < from) return 0;
  return to - from + 1;
}

/** The calendar day of a moment in a fixed offset from UTC (East Africa Time is +180 minutes). */
export function dayAt(moment: Date, offsetMinutes: number): string {
  return new Date(moment.getTime() + offsetMinutes * 60 * 1000).toISOString().slice(0, 10);
}
