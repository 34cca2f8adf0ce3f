import type { MessageStatus, SmsMessage } from './types';

// Figures the module works out from the newest messages: today's activity, the bulk sends and the
// last seven days. Days are the user's LOCAL calendar days.

const pad = (value: number): string => String(value).padStart(2, '0');

/** The local calendar day of a moment, "YYYY-MM-DD". */
export function localDay(moment: Date): string {
  return `${String(moment.getFullYear())}-${pad(moment.getMonth() + 1)}-${pad(moment.getDate())}`;
}

/** The local day a service time stamp falls on; null when it cannot be read. */
export function localDayOf(createdAt: string): string | null {
  const moment = new Date(createdAt);
  return Number.isNaN(moment.getTime()) ? null : localDay(moment);
}

export const isDelivered = (status: MessageStatus): boolean =>
  status === 'sent' || status === 'delivered';

/** The messages created on the local day of `now`. */
export function todaysMessages(messages: readonly SmsMessage[], now = new Date()): SmsMessage[] {
  const today = localDay(now);
  return messages.filter((message) => localDayOf(message.created_at) === today);
}

/** The first and the last instant of a local day, as ISO texts for the service's filters. */
export function localDayBounds(day: string): { start: string; end: string } | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const [year, month, date] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  return {
    start: new Date(year, month, date).toISOString(),
    end: new Date(year, month, date, 23, 59, 59, 999).toISOString(),
  };
}

export interface BatchSummary {
  batchId: string;
  total: number;
  sent: number;
  failed: number;
  /** The earliest creation time of its messages. */
  date: string;
  senderId: string | null;
}

export type BatchStatus = 'Completed' | 'Failed' | 'Partial' | 'Pending';

/** The bulk sends among the messages, newest first. */
export function batchSummaries(messages: readonly SmsMessage[]): BatchSummary[] {
  const batches = new Map<string, BatchSummary>();
  for (const message of messages) {
    if (message.batch_id === null || message.batch_id === '') continue;
    const summary = batches.get(message.batch_id) ?? {
      batchId: message.batch_id,
      total: 0,
      sent: 0,
      failed: 0,
      date: message.created_at,
      senderId: null,
    };
    summary.total += 1;
    if (isDelivered(message.status)) summary.sent += 1;
    if (message.status === 'failed') summary.failed += 1;
    if (message.created_at < summary.date) summary.date = message.created_at;
    if (summary.senderId === null && message.sender_id) summary.senderId = message.sender_id;
    batches.set(message.batch_id, summary);
  }
  return [...batches.values()].sort((a, b) => b.date.localeCompare(a.date));
}

export function batchStatus(summary: Pick<BatchSummary, 'sent' | 'failed'>): BatchStatus {
  if (summary.failed === 0 && summary.sent > 0) return 'Completed';
  if (summary.sent === 0 && summary.failed > 0) return 'Failed';
  if (summary.failed > 0) return 'Partial';
  return 'Pending';
}

export interface DayCount {
  day: string;
  /** The short English weekday. */
  label: string;
  count: number;
}

/** One entry per local day from six days ago to today, with its message count. */
export function lastSevenDays(messages: readonly SmsMessage[], now = new Date()): DayCount[] {
  const counts = new Map<string, number>();
  for (const message of messages) {
    const day = localDayOf(message.created_at);
    if (day !== null) counts.set(day, (counts.get(day) ?? 0) + 1);
  }
  return Array.from({ length: 7 }, (_, index) => {
    const moment = new Date(now.getFullYear(), now.getMonth(), now.getDate() - (6 - index));
    const day = localDay(moment);
    return {
      day,
      label: moment.toLocaleDateString('en-US', { weekday: 'short' }),
      count: counts.get(day) ?? 0,
    };
  });
}

/** Bar height in pixels: count over the largest count times 180, at least 4 for a non-zero count. */
export function barHeight(count: number, largest: number): number {
  if (count === 0 || largest === 0) return 0;
  return Math.max(4, (count / largest) * 180);
}
