// Times of the scheduling dialog, "HH:MM", local. Its days come from the core date picker.

const twoDigits = (value: number): string => String(value).padStart(2, '0');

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
