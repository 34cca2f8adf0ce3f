// Dates and times of the scheduling dialog. Dates are "YYYY-MM-DD" and times "HH:MM", local.
import { monthShort } from './meetings';

export const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'] as const;

const twoDigits = (value: number): string => String(value).padStart(2, '0');

export const isoDate = (date: Date): string =>
  `${String(date.getFullYear())}-${twoDigits(date.getMonth() + 1)}-${twoDigits(date.getDate())}`;

export interface CalendarDay {
  value: string;
  day: number;
  inMonth: boolean;
  /** Days of the neighbouring months and days before today cannot be picked. */
  disabled: boolean;
  today: boolean;
}

/** Six weeks from the Monday on or before the 1st of the month (month 0 = January). */
export function monthGrid(year: number, month: number, today: Date): CalendarDay[] {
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
      disabled: !inMonth || value < todayValue,
      today: value === todayValue,
    };
  });
}

/** "2026-03-05" → "05 Mar 2026"; empty for anything else. */
export function dateLabel(value: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (match === null) return '';
  return `${match[3] ?? ''} ${monthShort(Number(match[2]) - 1)} ${match[1] ?? ''}`;
}

export type PartOfDay = 'Night' | 'Morning' | 'Afternoon' | 'Evening';

export function partOfDay(hour: number): PartOfDay {
  if (hour < 6) return 'Night';
  if (hour < 12) return 'Morning';
  if (hour < 18) return 'Afternoon';
  if (hour < 22) return 'Evening';
  return 'Night';
}

export interface TimeSlot {
  value: string;
  part: PartOfDay;
}

/** Every quarter hour of a day, "00:00" to "23:45". */
export const QUARTER_HOURS: readonly TimeSlot[] = Array.from({ length: 96 }, (_, index) => {
  const hour = Math.floor(index / 4);
  return { value: `${twoDigits(hour)}:${twoDigits((index % 4) * 15)}`, part: partOfDay(hour) };
});
