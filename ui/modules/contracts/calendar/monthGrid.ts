// The 42 days of a month grid starting on Monday, neighbouring months' days included.

export interface GridDay {
  /** YYYY-MM-DD */
  date: string;
  day: number;
  inMonth: boolean;
}

const pad = (value: number) => String(value).padStart(2, '0');
export const dateKey = (date: Date): string =>
  `${String(date.getFullYear())}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;

export function monthGrid(year: number, month: number): GridDay[] {
  const first = new Date(year, month, 1);
  const lead = (first.getDay() + 6) % 7;
  return Array.from({ length: 42 }, (_, index) => {
    const date = new Date(year, month, 1 - lead + index);
    return { date: dateKey(date), day: date.getDate(), inMonth: date.getMonth() === month };
  });
}

/** The first and last day of the month, as YYYY-MM-DD. */
export function monthRange(year: number, month: number): { start: string; end: string } {
  return { start: dateKey(new Date(year, month, 1)), end: dateKey(new Date(year, month + 1, 0)) };
}
