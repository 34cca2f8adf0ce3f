// Calendar days as "YYYY-MM-DD" strings, always taken from the local date (never from UTC).

export const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'] as const;

const MONTHS_SHORT = [
  'Jan',
  'Feb',
  'Mar',
  'Apr',
  'May',
  'Jun',
  'Jul',
  'Aug',
  'Sep',
  'Oct',
  'Nov',
  'Dec',
] as const;

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** The local calendar day of a moment, "YYYY-MM-DD". */
export const isoDate = (date: Date): string =>
  `${String(date.getFullYear())}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;

const DATE_ONLY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "YYYY-MM-DD" as local midnight of that day; null for anything else (or a day that does not exist). */
export function parseIsoDate(value: string): Date | null {
  const match = DATE_ONLY.exec(value);
  if (match === null) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  const date = new Date(year, month, day);
  return date.getFullYear() === year && date.getMonth() === month && date.getDate() === day
    ? date
    : null;
}

export interface CalendarDay {
  value: string;
  day: number;
  inMonth: boolean;
  /** Days of the neighbouring months and days before `minDate` cannot be picked. */
  disabled: boolean;
  today: boolean;
}

/**
 * Six weeks from the Monday on or before the 1st of the month (month 0 = January). With
 * `minDate` ("YYYY-MM-DD"), earlier days are disabled.
 */
export function monthGrid(
  year: number,
  month: number,
  today: Date,
  minDate?: string,
): CalendarDay[] {
  const offset = (new Date(year, month, 1).getDay() + 6) % 7;
  const todayValue = isoDate(today);
  return Array.from({ length: 42 }, (_, index) => {
    const date = new Date(year, month, 1 - offset + index);
    const value = isoDate(date);
    const inMonth = date.getMonth() === month;
    return {
      value,
      day: date.getDate(),
      inMonth,
      disabled: !inMonth || (minDate !== undefined && value < minDate),
      today: value === todayValue,
    };
  });
}

/** "2026-03-05" → "05 Mar 2026"; empty for anything else. */
export function dateLabel(value: string): string {
  const date = parseIsoDate(value);
  if (date === null) return '';
  return `${twoDigits(date.getDate())} ${MONTHS_SHORT[date.getMonth()] ?? ''} ${String(date.getFullYear())}`;
}
