// The dashboard's periods. Each bound is an instant written as the first ten characters of its
// ISO-8601 form (its UTC calendar day), as the service expects.

export type Period = 'today' | 'yesterday' | 'week' | 'month' | 'last_month' | 'custom';

export const PERIODS: readonly { key: Period; label: string }[] = [
  { key: 'today', label: 'Today' },
  { key: 'yesterday', label: 'Yesterday' },
  { key: 'week', label: 'This Week' },
  { key: 'month', label: 'This Month' },
  { key: 'last_month', label: 'Last Month' },
  { key: 'custom', label: 'Custom Range' },
];

const day = (date: Date) => date.toISOString().slice(0, 10);

function shifted(now: Date, change: (date: Date) => void): Date {
  const date = new Date(now.getTime());
  change(date);
  return date;
}

/** The period's bounds from the current moment; null for a custom range (picked by hand). */
export function periodRange(period: Period, now: Date): { from: string; to: string } | null {
  switch (period) {
    case 'today':
      return { from: day(now), to: day(now) };
    case 'yesterday': {
      const yesterday = shifted(now, (date) => date.setDate(date.getDate() - 1));
      return { from: day(yesterday), to: day(yesterday) };
    }
    case 'week': {
      const monday = shifted(now, (date) =>
        date.setDate(date.getDate() - ((date.getDay() + 6) % 7)),
      );
      return { from: day(monday), to: day(now) };
    }
    case 'month':
      return { from: day(shifted(now, (date) => date.setDate(1))), to: day(now) };
    case 'last_month': {
      const first = shifted(now, (date) => date.setMonth(date.getMonth() - 1, 1));
      const last = shifted(now, (date) => date.setDate(0));
      return { from: day(first), to: day(last) };
    }
    case 'custom':
      return null;
  }
}
