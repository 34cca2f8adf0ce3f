import { localDayBounds } from './summaries';
import { MAX_SEGMENTS, countSegments } from './segments';
import type { MessageFilters, SmsBalance } from './types';

// Small rules the SMS screens share: texts, limits and the checks of the sender-ID form.

const DAY_MS = 24 * 60 * 60 * 1000;

/** Days until the first active purchase runs out, rounded up; "N/A" without a date. */
export function expiryText(balance: SmsBalance, now = Date.now()): string {
  const expires = balance.active_purchases[0]?.expires_at;
  const moment = expires === undefined ? NaN : Date.parse(expires);
  if (Number.isNaN(moment)) return 'N/A';
  const days = Math.max(0, Math.ceil((moment - now) / DAY_MS));
  return `${String(days)} day${days === 1 ? '' : 's'}`;
}

/** The first 50 characters, with "…" when there is more. */
export const shortText = (text: string, length = 50): string =>
  text.length > length ? `${text.slice(0, length)}…` : text;

/** Whether a text is within the most parts a message may take. */
export const withinPartLimit = (text: string): boolean =>
  countSegments(text).segments <= MAX_SEGMENTS;

export const HISTORY_PAGE_SIZE = 25;

export interface HistoryFilters {
  from: string;
  to: string;
  status: string;
  recipient: string;
}

export const NO_FILTERS: HistoryFilters = { from: '', to: '', status: '', recipient: '' };

/** The service's filters for the screen's: the dates are the user's local days. */
export function historyQuery(filters: HistoryFilters): MessageFilters {
  return {
    status: filters.status,
    recipient: filters.recipient.trim(),
    from: localDayBounds(filters.from)?.start ?? '',
    to: localDayBounds(filters.to)?.end ?? '',
  };
}

export const SENDER_NAME_MAX = 20;

/** The first problem with a sender-ID request, in the order the form checks them; else null. */
export function senderIdProblem(name: string, justification: string): string | null {
  if (name.trim() === '') return 'Sender name is required.';
  if (justification.trim().length < 5) return 'Justification must be at least 5 characters.';
  return null;
}
