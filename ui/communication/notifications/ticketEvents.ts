import type { NotificationBody, Severity } from './types';
import { isRecord, numberOf, textOf } from './values';

/** The fields of a helpdesk event: its `metadata` when present, else the event itself. */
interface TicketEvent {
  targetUser: string | null;
  actorId: string | null;
  orgId: string | null;
  ticketId: string | null;
  eventType: string;
  title: string | null;
  data: Record<string, unknown>;
}

export function readTicketEvent(fields: Record<string, unknown>): TicketEvent {
  const source = isRecord(fields.metadata) ? fields.metadata : fields;
  const data = isRecord(source.data) ? source.data : {};
  return {
    targetUser: textOf(source.target_user),
    actorId: textOf(source.actor_id),
    orgId: textOf(source.org_id),
    ticketId: textOf(source.ticket_id),
    eventType: textOf(source.event_type) ?? 'updated',
    title: textOf(data.title) ?? textOf(source.title),
    data,
  };
}

const dataText = (event: TicketEvent, key: string): string | null => {
  const value = event.data[key];
  return typeof value === 'number' ? String(value) : textOf(value);
};

/** Whether the event names a target user other than the signed-in one. */
const meantForSomeoneElse = (event: TicketEvent, myId: string | null): boolean =>
  event.targetUser !== null && event.targetUser !== myId;

/**
 * The notification a helpdesk event becomes for the signed-in user, or null when it is meant for
 * someone else, was the user's own doing, or lacks an organisation or a title.
 */
export function ticketNotification(
  fields: Record<string, unknown>,
  myId: string | null,
): { orgId: string; notification: NotificationBody } | null {
  const event = readTicketEvent(fields);
  if (meantForSomeoneElse(event, myId)) return null;
  if (event.actorId !== null && event.actorId === myId) return null;
  if (event.orgId === null || event.title === null) return null;
  const title = event.title;
  const number = dataText(event, 'ticket_number') ?? '';
  const status = dataText(event, 'status');
  const params: Record<string, unknown> =
    event.ticketId === null ? {} : { ticketId: event.ticketId };
  const view = { label: 'View Ticket', tab: 'helpdesk', params };

  let shown: Pick<NotificationBody, 'title' | 'body' | 'icon' | 'action'> & { severity: Severity };
  if (event.eventType === 'created') {
    shown = {
      title: `New ticket assigned: #${number} ${title}`,
      body: title,
      icon: 'Ticket',
      severity: 'info',
      action: view,
    };
  } else if (event.eventType === 'comment_added') {
    shown = {
      title: `New reply on Ticket #${number}`,
      body: dataText(event, 'description') ?? title,
      icon: 'Mail',
      severity: 'info',
      action: { ...view, label: 'View Comment' },
    };
  } else if (status === 'resolved') {
    shown = {
      title: `Ticket #${number} marked as Resolved`,
      body: `"${title}" has been resolved. Please confirm the resolution.`,
      icon: 'Ticket',
      severity: 'success',
      action: {
        label: 'Review & Confirm',
        tab: 'helpdesk',
        params: { ...params, action: 'confirm_resolution' },
      },
    };
  } else {
    shown = {
      title: `Ticket #${number} updated — ${status ?? ''}`,
      body: title,
      icon: 'Ticket',
      severity: 'info',
      action: view,
    };
  }
  const priority = dataText(event, 'priority');
  if (priority === 'critical') shown.severity = 'error';
  else if (priority === 'high') shown.severity = 'warning';
  const actor = dataText(event, 'assignee_name') ?? dataText(event, 'reporter_name');
  return {
    orgId: event.orgId,
    notification: {
      notification_type: `ticket_${event.eventType}`,
      ...shown,
      ...(actor === null ? {} : { actor_name: actor }),
    },
  };
}

export type TicketPriority = 'low' | 'medium' | 'high' | 'critical';
const PRIORITIES: readonly TicketPriority[] = ['low', 'medium', 'high', 'critical'];

/** What the ticket toast shows. */
export interface TicketToast {
  heading: string;
  line: string;
  description: string | null;
  priority: TicketPriority;
  reporter: string | null;
  category: string | null;
  sla: { policy: string; response: string | null; resolve: string | null } | null;
  ticketId: string | null;
}

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** Minutes as "45m", "2h 30m" or "3h". */
export function slaDuration(minutes: number): string {
  if (minutes < 60) return `${String(Math.floor(minutes))}m`;
  const hours = Math.floor(minutes / 60);
  const rest = Math.floor(minutes % 60);
  return rest === 0 ? `${String(hours)}h` : `${String(hours)}h ${String(rest)}m`;
}

/** A target line: "2h 30m (by 14:05)"; null when the minutes are not positive. */
export function slaTarget(minutes: unknown, dueAt: unknown): string | null {
  const value = numberOf(minutes);
  if (value === null || value <= 0) return null;
  const due = new Date(textOf(dueAt) ?? Number.NaN);
  const by = Number.isNaN(due.getTime())
    ? ''
    : ` (by ${twoDigits(due.getHours())}:${twoDigits(due.getMinutes())})`;
  return `${slaDuration(value)}${by}`;
}

/** The toast for a helpdesk event, or null when it has no title or is meant for someone else. */
export function ticketToast(
  fields: Record<string, unknown>,
  myId: string | null,
): TicketToast | null {
  const event = readTicketEvent(fields);
  const title = textOf(event.data.title);
  if (title === null || meantForSomeoneElse(event, myId)) return null;
  const priority = dataText(event, 'priority');
  const policy = dataText(event, 'sla_policy_name');
  return {
    heading: event.eventType === 'created' ? 'New Ticket Assigned' : 'Ticket Update',
    line: `#${dataText(event, 'ticket_number') ?? ''} ${title}`,
    description: dataText(event, 'description'),
    priority: PRIORITIES.includes(priority as TicketPriority)
      ? (priority as TicketPriority)
      : 'medium',
    reporter: dataText(event, 'reporter_name'),
    category: dataText(event, 'category_name'),
    sla:
      policy === null
        ? null
        : {
            policy,
            response: slaTarget(event.data.response_minutes, event.data.response_due_at),
            resolve: slaTarget(event.data.resolution_minutes, event.data.resolution_due_at),
          },
    ticketId: event.ticketId,
  };
}
