import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { requestSession } from '../remote.ts';
import { concerned, newTicketAudience, tell } from './events.ts';
import {
  MAX_TEXT,
  MAX_TITLE,
  attachmentList,
  priority,
  resolveAttachments,
  status,
  tagList,
  unlessBlank,
} from './inputs.ts';
import {
  activeAgent,
  categories,
  collaborators,
  counters,
  nameOf,
  record,
  tickets,
  ticketView,
  type Status,
  type TicketRecord,
} from './records.ts';
import { canSee, deadlines, isStaff, visibleTicket, works } from './rules.ts';

const BASE = '/helpdesk/orgs/:orgId';
type OrgParams = { orgId: string };
type TicketParams = OrgParams & { ticketId: string };

const STATUS_LABELS: Record<Status, string> = {
  open: 'Open',
  in_progress: 'In Progress',
  waiting: 'Waiting',
  resolved: 'Resolved',
  closed: 'Closed',
};

const ListQuery = field.pageQuery(20, 100).extend({
  status: unlessBlank(status()),
  priority: unlessBlank(priority()),
  assignee_id: unlessBlank(field.id()),
  reporter_id: unlessBlank(field.id()),
  category_id: unlessBlank(field.id()),
  search: unlessBlank(field.optionalText(200)),
});

const CreateBody = z.object({
  title: field.text(MAX_TITLE),
  description: field.optionalText(MAX_TEXT).default(''),
  priority: priority().default('medium'),
  category_id: field.id().nullable().optional(),
  assignee_id: field.id().nullable().optional(),
  tags: tagList().default([]),
  attachments: attachmentList(),
});

const UpdateBody = z.object({
  status: status().optional(),
  priority: priority().optional(),
  category_id: field.id().nullable().optional(),
  title: field.text(MAX_TITLE).optional(),
  description: field.optionalText(MAX_TEXT),
  tags: tagList().optional(),
});

const AssignBody = z.object({ assignee_id: field.id().nullable() });
const TransferBody = z.object({
  new_assignee_id: field.id(),
  reason: field.optionalText(1000),
});

function requireCategory(
  ctx: ServiceContext,
  orgId: string,
  categoryId: string | null | undefined,
) {
  if (!categoryId) return null;
  const category = categories(ctx).get(categoryId);
  if (!category || category.org_id !== orgId) {
    throw badRequest('The field "category_id" names no category of this organization.');
  }
  return category.id;
}

function requireAgent(ctx: ServiceContext, orgId: string, userId: string, name: string): string {
  if (!activeAgent(ctx, orgId, userId)) {
    throw badRequest(`The field "${name}" must name an active agent of this organization.`);
  }
  return userId;
}

/** The fields a status change sets, after checking the caller may make it. */
function statusChange(
  ctx: ServiceContext,
  ticket: TicketRecord,
  to: Status,
  userId: string,
): Partial<TicketRecord> {
  const now = ctx.clock.iso();
  const reporter = ticket.reporter_id === userId;
  const worker = works(ctx, ticket, userId);
  const closer = worker && ctx.access.allows(ticket.org_id, userId, 'helpdesk.tickets.close');
  const reopening = to === 'open' && (ticket.status === 'resolved' || ticket.status === 'closed');
  const allowed =
    to === 'resolved'
      ? closer
      : to === 'closed'
        ? reporter || closer
        : worker || (reporter && reopening);
  if (!allowed) {
    throw forbidden(
      to === 'resolved' || to === 'closed'
        ? 'You need the "helpdesk.tickets.close" permission to resolve or close this ticket.'
        : 'Only the people working this ticket can change its status.',
    );
  }
  const patch: Partial<TicketRecord> = { status: to };
  if (to === 'resolved') patch.resolved_at = now;
  else if (to === 'closed') patch.resolved_at = ticket.resolved_at ?? now;
  else patch.resolved_at = null;
  if (worker && !reporter && to !== 'open' && !ticket.responded_at) patch.responded_at = now;
  return patch;
}

export function ticketRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  // Newest first; members who are not staff see the tickets they raised, hold or help with.
  app.get<{ Params: OrgParams }>(`${BASE}/tickets`, inOrg('member'), async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    const staff = isStaff(ctx, org_id, user_id);
    const search = query.search?.toLowerCase();
    const matching = tickets(ctx)
      .where(
        {
          org_id,
          ...(query.status ? { status: query.status } : {}),
          ...(query.priority ? { priority: query.priority } : {}),
          ...(query.assignee_id ? { assignee_id: query.assignee_id } : {}),
          ...(query.reporter_id ? { reporter_id: query.reporter_id } : {}),
          ...(query.category_id ? { category_id: query.category_id } : {}),
        },
        { orderBy: [['ticket_number', 'desc']] },
      )
      .filter((ticket) => staff || canSee(ctx, ticket, user_id))
      .filter(
        (ticket) =>
          !search ||
          String(ticket.ticket_number) === search.replace(/^#/, '') ||
          ticket.title.toLowerCase().includes(search) ||
          ticket.description.toLowerCase().includes(search),
      );
    const start = (query.page - 1) * query.per_page;
    return {
      data: matching.slice(start, start + query.per_page).map((ticket) => ticketView(ctx, ticket)),
      total: matching.length,
      page: query.page,
      per_page: query.per_page,
      total_pages: Math.ceil(matching.length / query.per_page),
    };
  });

  app.post<{ Params: OrgParams }>(`${BASE}/tickets`, inOrg('member'), async (request, reply) => {
    const body = parseInput(CreateBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const categoryId = requireCategory(ctx, org_id, body.category_id);
    const assigneeId = body.assignee_id
      ? requireAgent(ctx, org_id, body.assignee_id, 'assignee_id')
      : null;
    const attachments = resolveAttachments(ctx, body.attachments, user_id);
    const now = ctx.clock.iso();
    const ticket = ctx.store.transaction(() => {
      const number = (counters(ctx).get(org_id)?.last_number ?? 0) + 1;
      counters(ctx).put({ id: org_id, last_number: number });
      const created = tickets(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        ticket_number: number,
        title: body.title,
        description: body.description,
        status: 'open',
        priority: body.priority,
        category_id: categoryId,
        assignee_id: assigneeId,
        reporter_id: user_id,
        tags: body.tags,
        metadata: { attachments },
        ...deadlines(ctx, org_id, {
          category_id: categoryId,
          priority: body.priority,
          created_at: now,
        }),
        responded_at: null,
        resolved_at: null,
        created_at: now,
        updated_at: now,
      });
      record(ctx, created, user_id, `created ticket #${number} ${created.title}`);
      return created;
    });
    tell(ctx, ticket, 'created', user_id, newTicketAudience(ctx, ticket));
    return reply.code(201).send(ticketView(ctx, ticket));
  });

  app.get<{ Params: TicketParams }>(
    `${BASE}/tickets/:ticketId`,
    inOrg('member'),
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      return ticketView(ctx, visibleTicket(ctx, org_id, request.params.ticketId, user_id));
    },
  );

  app.put<{ Params: TicketParams }>(
    `${BASE}/tickets/:ticketId`,
    inOrg('member'),
    async (request) => {
      const body = parseInput(UpdateBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      if (Object.values(body).every((value) => value === undefined)) {
        throw badRequest(
          'Give at least one of "status", "priority", "category_id", "title", "description" or "tags".',
        );
      }
      const worker = works(ctx, ticket, user_id);
      const triage = body.priority !== undefined || body.category_id !== undefined || body.tags;
      if (triage && !worker) {
        throw forbidden(
          'Only the people working this ticket can change its priority, category or tags.',
        );
      }
      const patch: Partial<TicketRecord> = {};
      if (body.title !== undefined) patch.title = body.title;
      if (body.description !== undefined) patch.description = body.description;
      if (body.tags) patch.tags = body.tags;
      if (body.status && body.status !== ticket.status) {
        Object.assign(patch, statusChange(ctx, ticket, body.status, user_id));
      }
      const categoryId =
        body.category_id !== undefined
          ? requireCategory(ctx, org_id, body.category_id)
          : ticket.category_id;
      const newPriority = body.priority ?? ticket.priority;
      if (categoryId !== ticket.category_id || newPriority !== ticket.priority) {
        patch.category_id = categoryId;
        patch.priority = newPriority;
        Object.assign(
          patch,
          deadlines(ctx, org_id, {
            category_id: categoryId,
            priority: newPriority,
            created_at: ticket.created_at,
          }),
        );
      }
      if (Object.keys(patch).length === 0) return ticketView(ctx, ticket);
      const updated = ctx.store.transaction(() => {
        const changed = tickets(ctx).update(ticket.id, { ...patch, updated_at: ctx.clock.iso() });
        const what = patch.status
          ? `set ticket #${changed.ticket_number} to ${STATUS_LABELS[patch.status]}`
          : `updated ticket #${changed.ticket_number}`;
        record(ctx, changed, user_id, what);
        return changed;
      });
      tell(ctx, updated, 'updated', user_id, concerned(ctx, updated));
      return ticketView(ctx, updated);
    },
  );

  app.put<{ Params: TicketParams }>(
    `${BASE}/tickets/:ticketId/assign`,
    inOrg('helpdesk.tickets.assign'),
    async (request) => {
      const body = parseInput(AssignBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      const assigneeId = body.assignee_id
        ? requireAgent(ctx, org_id, body.assignee_id, 'assignee_id')
        : null;
      if (assigneeId === ticket.assignee_id) return ticketView(ctx, ticket);
      const updated = reassign(
        ctx,
        ticket,
        assigneeId,
        user_id,
        assigneeId
          ? `assigned ticket #${ticket.ticket_number} to ${nameOf(ctx, assigneeId)}`
          : `unassigned ticket #${ticket.ticket_number}`,
      );
      tell(ctx, updated, 'assigned', user_id, [
        ...concerned(ctx, updated),
        ...(ticket.assignee_id ? [ticket.assignee_id] : []),
      ]);
      return ticketView(ctx, updated);
    },
  );

  app.put<{ Params: TicketParams }>(
    `${BASE}/tickets/:ticketId/transfer`,
    inOrg('helpdesk.tickets.assign'),
    async (request) => {
      const body = parseInput(TransferBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      requireAgent(ctx, org_id, body.new_assignee_id, 'new_assignee_id');
      if (body.new_assignee_id === ticket.assignee_id) {
        throw badRequest('The ticket is already assigned to this agent.');
      }
      const reason = body.reason ? `: ${body.reason}` : '';
      const updated = reassign(
        ctx,
        ticket,
        body.new_assignee_id,
        user_id,
        `transferred ticket #${ticket.ticket_number} to ${nameOf(ctx, body.new_assignee_id)}${reason}`,
      );
      tell(ctx, updated, 'transferred', user_id, [
        ...concerned(ctx, updated),
        ...(ticket.assignee_id ? [ticket.assignee_id] : []),
      ]);
      return ticketView(ctx, updated);
    },
  );

  // The person working the ticket asks to see the reporter's screen.
  app.post<{ Params: TicketParams }>(
    `${BASE}/tickets/:ticketId/remote-support`,
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      if (ticket.reporter_id === user_id || !works(ctx, ticket, user_id)) {
        throw forbidden('Only the people working this ticket can start remote support for it.');
      }
      const session = requestSession(
        ctx,
        currentUser(request),
        ticket.reporter_id,
        `Ticket #${ticket.ticket_number}: ${ticket.title}`,
      );
      record(ctx, ticket, user_id, `started remote support for ticket #${ticket.ticket_number}`);
      return reply.code(201).send({ ...session, ticket_id: ticket.id });
    },
  );
}

/** Hands the ticket to someone else (or no one); a collaborator who takes it over stops being one. */
function reassign(
  ctx: ServiceContext,
  ticket: TicketRecord,
  assigneeId: string | null,
  actorId: string,
  action: string,
): TicketRecord {
  return ctx.store.transaction(() => {
    if (assigneeId) collaborators(ctx).delete(`${ticket.id}:${assigneeId}`);
    const changed = tickets(ctx).update(ticket.id, {
      assignee_id: assigneeId,
      updated_at: ctx.clock.iso(),
    });
    record(ctx, changed, actorId, action);
    return changed;
  });
}
