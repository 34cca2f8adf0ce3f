import type { ShownNotification } from './entries';
import type { FiredReminder, NewReminder, NotificationBody } from './types';
import { actionOf, isRecord, severityOf, textOf } from './values';

type FiredField =
  | 'reminder_id'
  | 'org_id'
  | 'title'
  | 'body'
  | 'icon'
  | 'severity'
  | 'action_label'
  | 'action_tab'
  | 'action_params';

/**
 * A fired reminder's fields, each taken from the payload, else from a nested `reminder` record,
 * else from the event itself. Null without a reminder id.
 */
export function readFiredReminder(
  payload: Record<string, unknown>,
  event: Record<string, unknown> = {},
): FiredReminder | null {
  const nested = isRecord(payload.reminder) ? payload.reminder : {};
  const field = (name: FiredField): unknown => {
    const nestedName = name === 'reminder_id' ? 'id' : name;
    return payload[name] ?? nested[nestedName] ?? event[name];
  };
  const reminderId = textOf(field('reminder_id'));
  if (reminderId === null) return null;
  return {
    reminderId,
    orgId: textOf(field('org_id')),
    title: textOf(field('title')) ?? 'Reminder',
    body: textOf(field('body')) ?? '',
    icon: textOf(field('icon')) ?? 'Bell',
    severity: severityOf(field('severity')),
    action: actionOf(field('action_label'), field('action_tab'), field('action_params'), 'Open'),
  };
}

/** The channel entry a fired reminder leaves. */
export function reminderNotification(reminder: FiredReminder): NotificationBody {
  return {
    notification_type: 'reminder',
    title: reminder.title,
    body: reminder.body,
    icon: reminder.icon,
    severity: reminder.severity,
    ...(reminder.action === null ? {} : { action: reminder.action }),
    actor_name: 'Reminder',
  };
}

export interface QuickChoice {
  label: string;
  at: (now: Date) => Date;
}

const later = (minutes: number) => (now: Date) => new Date(now.getTime() + minutes * 60_000);

/** 09:00 local time on the day after `now`. */
export const tomorrowNineAm = (now: Date): Date =>
  new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 9, 0, 0, 0);

export const QUICK_CHOICES: readonly QuickChoice[] = [
  { label: 'In 5 min', at: later(5) },
  { label: 'In 15 min', at: later(15) },
  { label: 'In 30 min', at: later(30) },
  { label: 'In 1 hour', at: later(60) },
  { label: 'In 3 hours', at: later(180) },
  { label: 'Tomorrow 9 AM', at: tomorrowNineAm },
];

/** A local date ("YYYY-MM-DD") and time ("HH:MM") still ahead of `now`, else null. */
export function customTime(date: string, time: string, now: Date): Date | null {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  const clock = /^(\d{2}):(\d{2})$/.exec(time);
  if (day === null || clock === null) return null;
  const at = new Date(
    Number(day[1]),
    Number(day[2]) - 1,
    Number(day[3]),
    Number(clock[1]),
    Number(clock[2]),
  );
  if (Number.isNaN(at.getTime()) || at.getTime() <= now.getTime()) return null;
  return at;
}

/** The reminder set on a channel entry. */
export function reminderFor(entryId: string, shown: ShownNotification, at: Date): NewReminder {
  return {
    title: `⏰ Reminder: ${shown.title}`,
    body: shown.body || shown.title,
    icon: shown.icon ?? 'Bell',
    severity: shown.severity,
    source_type: 'notification',
    source_id: entryId,
    fire_at: at.toISOString(),
    ...(shown.action === null
      ? {}
      : {
          action_label: shown.action.label,
          action_tab: shown.action.tab,
          ...(shown.action.params === undefined ? {} : { action_params: shown.action.params }),
        }),
  };
}

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** "HH:MM" of an ISO time, local; empty when unreadable. */
export function clockOf(iso: string | null | undefined): string {
  const date = new Date(iso ?? Number.NaN);
  if (Number.isNaN(date.getTime())) return '';
  return `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}
