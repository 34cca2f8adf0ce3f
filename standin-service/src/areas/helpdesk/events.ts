import type { ServiceContext } from '../../core/context.ts';
import { notify, type NotificationInput } from '../notifications/index.ts';
import { agents, categoryName, collaborators, nameOf, type TicketRecord } from './records.ts';
import { works } from './rules.ts';

// Ticket events on the realtime channel ("helpdesk_event"). An open window turns each event into
// its notification-centre entry and the ticket toast, and records that entry itself; for a
// person with no window open the service stores the same entry, so it is there at next sign-in.

export type TicketEventType =
  'created' | 'comment_added' | 'updated' | 'assigned' | 'transferred' | 'collaborator_added';

export interface TicketEventData {
  title: string;
  ticket_number: number;
  status: string;
  priority: string;
  description: string;
  assignee_name: string | null;
  reporter_name: string | null;
  category_name: string | null;
  sla_policy_name: string | null;
  response_minutes: number | null;
  response_due_at: string | null;
  resolution_minutes: number | null;
  resolution_due_at: string | null;
}

export interface TicketEvent {
  /** One id per happening, the same for every person told: windows record it once. */
  event_id: string;
  target_user: string;
  actor_id: string;
  org_id: string;
  ticket_id: string;
  event_type: TicketEventType;
  title: string;
  data: TicketEventData;
}

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    helpdesk_event: TicketEvent;
  }
}

const MAX_BODY = 5000;

/** The notification-centre entry a window makes of the event. */
export function notificationFor(event: TicketEvent): NotificationInput {
  const { data } = event;
  const view = { label: 'View Ticket', params: { ticketId: event.ticket_id } };
  let entry: Pick<NotificationInput, 'title' | 'body' | 'icon' | 'severity'>;
  let action = view as { label: string; params: Record<string, unknown> };
  if (event.event_type === 'created') {
    entry = {
      title: `New ticket assigned: #${data.ticket_number} ${data.title}`,
      body: data.title,
      icon: 'Ticket',
      severity: 'info',
    };
  } else if (event.event_type === 'comment_added') {
    entry = {
      title: `New reply on Ticket #${data.ticket_number}`,
      body: data.description || data.title,
      icon: 'Mail',
      severity: 'info',
    };
    action = { ...view, label: 'View Comment' };
  } else if (data.status === 'resolved') {
    entry = {
      title: `Ticket #${data.ticket_number} marked as Resolved`,
      body: `"${data.title}" has been resolved. Please confirm the resolution.`,
      icon: 'Ticket',
      severity: 'success',
    };
    action = {
      label: 'Review & Confirm',
      params: { ticketId: event.ticket_id, action: 'confirm_resolution' },
    };
  } else {
    entry = {
      title: `Ticket #${data.ticket_number} updated — ${data.status}`,
      body: data.title,
      icon: 'Ticket',
      severity: 'info',
    };
  }
  if (data.priority === 'critical') entry.severity = 'error';
  else if (data.priority === 'high') entry.severity = 'warning';
  return {
    notification_type: `ticket_${event.event_type}`,
    ...entry,
    body: entry.body.slice(0, MAX_BODY),
    action_label: action.label,
    action_tab: 'helpdesk',
    action_params: action.params,
    actor_name: data.assignee_name ?? data.reporter_name,
  };
}

export function eventData(ctx: ServiceContext, ticket: TicketRecord): TicketEventData {
  return {
    title: ticket.title,
    ticket_number: ticket.ticket_number,
    status: ticket.status,
    priority: ticket.priority,
    description: ticket.description,
    assignee_name: nameOf(ctx, ticket.assignee_id),
    reporter_name: nameOf(ctx, ticket.reporter_id),
    category_name: categoryName(ctx, ticket.category_id),
    sla_policy_name: ticket.sla_policy_name,
    response_minutes: ticket.response_minutes,
    response_due_at: ticket.response_due_at,
    resolution_minutes: ticket.resolution_minutes,
    resolution_due_at: ticket.resolution_due_at,
  };
}

/** The people a ticket concerns: its reporter, assignee and collaborators. */
export function concerned(ctx: ServiceContext, ticket: TicketRecord): string[] {
  return [
    ticket.reporter_id,
    ...(ticket.assignee_id ? [ticket.assignee_id] : []),
    ...collaborators(ctx)
      .where({ ticket_id: ticket.id })
      .map((entry) => entry.user_id),
  ];
}

/** Who hears of a new ticket: its assignee, or every active agent while it has none. */
export function newTicketAudience(ctx: ServiceContext, ticket: TicketRecord): string[] {
  if (ticket.assignee_id) return [ticket.assignee_id];
  return agents(ctx)
    .where({ org_id: ticket.org_id, is_active: true })
    .map((agent) => agent.user_id);
}

/**
 * Tells each person (the actor excepted) about the ticket. `workersOnly` keeps the event from
 * those who do not work the ticket (an internal note is not news for the reporter).
 */
export function tell(
  ctx: ServiceContext,
  ticket: TicketRecord,
  eventType: TicketEventType,
  actorId: string,
  recipients: Iterable<string>,
  options: { workersOnly?: boolean } = {},
): void {
  const data = eventData(ctx, ticket);
  const eventId = ctx.store.newId();
  for (const userId of new Set(recipients)) {
    if (userId === actorId || !ctx.access.allows(ticket.org_id, userId, 'member')) continue;
    if (options.workersOnly && !works(ctx, ticket, userId)) continue;
    const event: TicketEvent = {
      event_id: eventId,
      target_user: userId,
      actor_id: actorId,
      org_id: ticket.org_id,
      ticket_id: ticket.id,
      event_type: eventType,
      title: ticket.title,
      data,
    };
    if (ctx.hub.emit(userId, 'helpdesk_event', event) === 0) {
      notify(ctx, ticket.org_id, userId, notificationFor(event), { quiet: true });
    }
  }
}
