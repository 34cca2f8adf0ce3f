import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';
import {
  activeAgent,
  categories,
  collaborators,
  policies,
  tickets,
  type Priority,
  type TicketRecord,
} from './records.ts';

// Who may see and work a ticket, and the deadlines a ticket gets from the service-level policies.

/**
 * Helpdesk staff see every ticket of the organisation and its internal notes: admins, holders of
 * "helpdesk.tickets.view_all" or "helpdesk.tickets.assign" (who hand tickets out), and the
 * active agents.
 */
export function isStaff(ctx: ServiceContext, orgId: string, userId: string): boolean {
  return (
    ctx.access.allows(orgId, userId, 'helpdesk.tickets.view_all') ||
    ctx.access.allows(orgId, userId, 'helpdesk.tickets.assign') ||
    activeAgent(ctx, orgId, userId) !== undefined
  );
}

export const isCollaborator = (ctx: ServiceContext, ticketId: string, userId: string): boolean =>
  collaborators(ctx).get(`${ticketId}:${userId}`) !== undefined;

/** Staff, the assignee and the collaborators work a ticket (and read its internal notes). */
export function works(ctx: ServiceContext, ticket: TicketRecord, userId: string): boolean {
  return (
    ticket.assignee_id === userId ||
    isCollaborator(ctx, ticket.id, userId) ||
    isStaff(ctx, ticket.org_id, userId)
  );
}

export const canSee = (ctx: ServiceContext, ticket: TicketRecord, userId: string): boolean =>
  ticket.reporter_id === userId || works(ctx, ticket, userId);

/** A ticket the caller may see; others are unknown to them. */
export function visibleTicket(
  ctx: ServiceContext,
  orgId: string,
  ticketId: string,
  userId: string,
): TicketRecord {
  const ticket = tickets(ctx).get(ticketId);
  if (!ticket || ticket.org_id !== orgId || !canSee(ctx, ticket, userId)) {
    throw notFound('No ticket of yours in this organization has this id.');
  }
  return ticket;
}

const MINUTE_MS = 60 * 1000;

type Deadlines = Pick<
  TicketRecord,
  | 'sla_policy_id'
  | 'sla_policy_name'
  | 'response_minutes'
  | 'resolution_minutes'
  | 'response_due_at'
  | 'resolution_due_at'
>;

/**
 * The policy a ticket follows: its category's, else the default one for its priority, else the
 * oldest one for its priority. Deadlines count from the ticket's creation.
 */
export function deadlines(
  ctx: ServiceContext,
  orgId: string,
  fields: { category_id: string | null; priority: Priority; created_at: string },
): Deadlines {
  const linked = fields.category_id ? categories(ctx).get(fields.category_id)?.sla_policy_id : null;
  const policy =
    (linked ? policies(ctx).get(linked) : undefined) ??
    policies(ctx).first({ org_id: orgId, priority: fields.priority, is_default: true }) ??
    policies(ctx).first(
      { org_id: orgId, priority: fields.priority },
      { orderBy: [['created_at', 'asc']] },
    );
  if (!policy) {
    return {
      sla_policy_id: null,
      sla_policy_name: null,
      response_minutes: null,
      resolution_minutes: null,
      response_due_at: null,
      resolution_due_at: null,
    };
  }
  const start = Date.parse(fields.created_at);
  const due = (minutes: number) => new Date(start + minutes * MINUTE_MS).toISOString();
  return {
    sla_policy_id: policy.id,
    sla_policy_name: policy.name,
    response_minutes: policy.response_minutes,
    resolution_minutes: policy.resolution_minutes,
    response_due_at: due(policy.response_minutes),
    resolution_due_at: due(policy.resolution_minutes),
  };
}
