const DAY_MS = 86_400_000;

/**
 * A `received_at` as a date: seconds since the epoch, or milliseconds when the value is clearly
 * that large (after the year 33658 in seconds); null for anything unusable.
 */
export function receivedDate(value: unknown): Date | null {
  const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : value;
  if (typeof number !== 'number' || !Number.isFinite(number) || number <= 0) return null;
  const date = new Date(number > 1e12 ? number : number * 1000);
  return Number.isNaN(date.getTime()) ? null : date;
}

/**
 * When an e-mail came, by whole days since: the local time the same day, "Yesterday", the short
 * weekday within a week, else the short month and day.
 */
export function emailDate(receivedAt: unknown, now: Date = new Date()): string {
  const date = receivedDate(receivedAt);
  if (date === null) return '';
  const days = Math.floor((now.getTime() - date.getTime()) / DAY_MS);
  if (days <= 0) return date.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
  if (days === 1) return 'Yesterday';
  if (days < 7) return date.toLocaleDateString(undefined, { weekday: 'short' });
  return date.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
}
