import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { concerned, tell } from './events.ts';
import { MAX_TEXT, attachmentList, resolveAttachments } from './inputs.ts';
import {
  collaboratorView,
  collaborators,
  commentView,
  comments,
  record,
  tickets,
} from './records.ts';
import { visibleTicket, works } from './rules.ts';

// A ticket's comments (internal notes among them, for the people working it) and its collaborators.

const BASE = '/helpdesk/orgs/:orgId/tickets/:ticketId';
type TicketParams = { orgId: string; ticketId: string };

// The body is the editor's HTML, kept as given: the client cleans it before showing it.
const CommentBody = z.object({
  body: z
    .string({ error: 'must be text' })
    .max(MAX_TEXT, `must be at most ${MAX_TEXT} characters long`)
    .default(''),
  is_internal: z.boolean({ error: 'must be true or false' }).default(false),
  attachments: attachmentList(),
});

const CollaboratorBody = z.object({
  user_id: field.id(),
  role: field.text(50).default('assistant'),
});

export function discussionRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: TicketParams }>(`${BASE}/comments`, inOrg('member'), async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
    const insider = works(ctx, ticket, user_id);
    return comments(ctx)
      .where({ ticket_id: ticket.id }, { orderBy: [['created_at', 'asc']] })
      .filter((comment) => insider || !comment.is_internal)
      .map((comment) => commentView(ctx, comment));
  });

  app.post<{ Params: TicketParams }>(
    `${BASE}/comments`,
    inOrg('member'),
    async (request, reply) => {
      const body = parseInput(CommentBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      if (!body.body.trim() && body.attachments.length === 0) {
        throw badRequest('The field "body" must not be empty unless files are attached.');
      }
      const worker = works(ctx, ticket, user_id);
      if (body.is_internal && !worker) {
        throw forbidden('Only the people working this ticket can add internal notes.');
      }
      const attachments = resolveAttachments(ctx, body.attachments, user_id);
      const now = ctx.clock.iso();
      const answers = worker && !body.is_internal && ticket.reporter_id !== user_id;
      const { comment, updated } = ctx.store.transaction(() => {
        const stored = comments(ctx).insert({
          id: ctx.store.newId(),
          org_id,
          ticket_id: ticket.id,
          author_id: user_id,
          body: body.body,
          is_internal: body.is_internal,
          attachments,
          created_at: now,
        });
        const changed = tickets(ctx).update(ticket.id, {
          updated_at: now,
          ...(answers && !ticket.responded_at ? { responded_at: now } : {}),
        });
        const what = body.is_internal ? 'added an internal note to' : 'commented on';
        record(ctx, changed, user_id, `${what} ticket #${ticket.ticket_number}`);
        return { comment: stored, updated: changed };
      });
      tell(ctx, updated, 'comment_added', user_id, concerned(ctx, updated), {
        workersOnly: body.is_internal,
      });
      return reply.code(201).send(commentView(ctx, comment));
    },
  );

  app.get<{ Params: TicketParams }>(`${BASE}/collaborators`, inOrg('member'), async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
    return collaborators(ctx)
      .where({ ticket_id: ticket.id }, { orderBy: [['created_at', 'asc']] })
      .map((entry) => collaboratorView(ctx, entry));
  });

  app.post<{ Params: TicketParams }>(
    `${BASE}/collaborators`,
    inOrg('helpdesk.tickets.assign'),
    async (request, reply) => {
      const body = parseInput(CollaboratorBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      if (!ctx.access.allows(org_id, body.user_id, 'member')) {
        throw badRequest('The field "user_id" must name a member of this organization.');
      }
      if (body.user_id === ticket.assignee_id) {
        throw badRequest('The assignee already works this ticket.');
      }
      const id = `${ticket.id}:${body.user_id}`;
      if (collaborators(ctx).get(id)) throw conflict('This member already helps with the ticket.');
      const entry = ctx.store.transaction(() => {
        const added = collaborators(ctx).insert({
          id,
          org_id,
          ticket_id: ticket.id,
          user_id: body.user_id,
          role: body.role,
          created_at: ctx.clock.iso(),
        });
        record(ctx, ticket, user_id, `added a collaborator to ticket #${ticket.ticket_number}`);
        return added;
      });
      tell(ctx, ticket, 'collaborator_added', user_id, [body.user_id]);
      return reply.code(201).send(collaboratorView(ctx, entry));
    },
  );

  app.delete<{ Params: TicketParams & { collaboratorId: string } }>(
    `${BASE}/collaborators/:collaboratorId`,
    inOrg('helpdesk.tickets.assign'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const ticket = visibleTicket(ctx, org_id, request.params.ticketId, user_id);
      const entry = collaborators(ctx).get(request.params.collaboratorId);
      if (!entry || entry.ticket_id !== ticket.id) {
        throw notFound('No collaborator of this ticket has this id.');
      }
      collaborators(ctx).delete(entry.id);
      return reply.code(204).send();
    },
  );
}
