import type { OrgMember } from '../../core/api/types';
import type { Agent } from './types';

const STATUS_LABELS: Record<string, string> = {
  open: 'Open',
  in_progress: 'In Progress',
  waiting: 'Waiting',
  resolved: 'Resolved',
  closed: 'Closed',
};

const PRIORITY_LABELS: Record<string, string> = {
  low: 'Low',
  medium: 'Medium',
  high: 'High',
  critical: 'Critical',
};

const STATUS_COLOURS: Record<string, string> = {
  open: 'bg-blue-100 text-blue-800',
  in_progress: 'bg-yellow-100 text-yellow-800',
  waiting: 'bg-orange-100 text-orange-800',
  resolved: 'bg-green-100 text-green-800',
  closed: 'bg-gray-100 text-gray-700',
};

const PRIORITY_COLOURS: Record<string, string> = {
  low: 'bg-gray-100 text-gray-700',
  medium: 'bg-blue-100 text-blue-800',
  high: 'bg-orange-100 text-orange-800',
  critical: 'bg-red-100 text-red-800',
};

const NEUTRAL = 'bg-muted text-muted-foreground';

/** A value the client does not know is shown as it came, never dropped. */
const labelOf = (labels: Record<string, string>, value: string): string =>
  labels[value] ?? (value === '' ? 'Unknown' : value);

export const statusLabel = (status: string): string => labelOf(STATUS_LABELS, status);
export const priorityLabel = (priority: string): string => labelOf(PRIORITY_LABELS, priority);
export const statusColour = (status: string): string => STATUS_COLOURS[status] ?? NEUTRAL;
export const priorityColour = (priority: string): string => PRIORITY_COLOURS[priority] ?? NEUTRAL;

const parseTime = (iso: string | null | undefined): number | null => {
  if (iso === null || iso === undefined || iso === '') return null;
  const time = Date.parse(iso);
  return Number.isNaN(time) ? null : time;
};

export interface Countdown {
  text: string;
  overdue: boolean;
}

/**
 * "Response: 2h 5m remaining" before the deadline, "Response: Overdue by 2h 5m" after it (the
 * time past the deadline, never a negative figure). Null when the deadline does not parse.
 */
export function countdown(
  label: string,
  dueAt: string,
  now: number = Date.now(),
): Countdown | null {
  const due = parseTime(dueAt);
  if (due === null) return null;
  const difference = due - now;
  const totalMinutes = Math.floor(Math.abs(difference) / 60_000);
  const hours = Math.floor(totalMinutes / 60);
  const minutes = totalMinutes % 60;
  const span = `${String(hours)}h ${String(minutes)}m`;
  return difference >= 0
    ? { text: `${label}: ${span} remaining`, overdue: false }
    : { text: `${label}: Overdue by ${span}`, overdue: true };
}

/** "1.5 MB" above one mebibyte, else "12 KB". */
export function fileSize(bytes: number): string {
  const size = Number.isFinite(bytes) && bytes > 0 ? bytes : 0;
  if (size > 1_048_576) return `${(size / 1_048_576).toFixed(1)} MB`;
  return `${String(Math.round(size / 1024))} KB`;
}

/** Local date and time, or the text as it came when it is not a date. */
export function dateTime(iso: string | null | undefined): string {
  const time = parseTime(iso);
  return time === null ? (iso ?? '') : new Date(time).toLocaleString();
}

/** "Mar 4, 2026", or the text as it came when it is not a date. */
export function shortDate(iso: string | null | undefined): string {
  const time = parseTime(iso);
  if (time === null) return iso ?? '';
  return new Date(time).toLocaleDateString('en-US', {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
  });
}

/** "now", "5m", "3h", "2d", else "Mar 4". */
export function age(iso: string | null | undefined, now: number = Date.now()): string {
  const time = parseTime(iso);
  if (time === null) return '';
  const minutes = Math.floor((now - time) / 60_000);
  if (minutes < 1) return 'now';
  if (minutes < 60) return `${String(minutes)}m`;
  if (minutes < 24 * 60) return `${String(Math.floor(minutes / 60))}h`;
  if (minutes < 7 * 24 * 60) return `${String(Math.floor(minutes / (24 * 60)))}d`;
  return new Date(time).toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}

/** Active agents first, then organisation members, else the first 8 characters of the id. */
export function nameOf(userId: string, agents: readonly Agent[], members: readonly OrgMember[]) {
  const agent = agents.find((entry) => entry.user_id === userId);
  if (agent) return agent.display_name || agent.username;
  const member = members.find((entry) => entry.user_id === userId);
  if (member) return member.display_name || member.user_id;
  return userId.slice(0, 8);
}
