import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { notify } from '../notifications/records.ts';
import { membershipOf } from '../organizations.ts';
import { BASE, READ, contractOf, recordEvent, type IdParams } from './records.ts';
import { emitWebhook } from './webhooks.ts';

// Comments on a contract (rich text as HTML, shown sanitised by the client), with mentions of
// members, who are notified. Authors remove their own comments.

export interface CommentRecord {
  id: string;
  org_id: string;
  contract_id: string;
  user_id: string;
  content: string;
  mentions: string[];
  created_at: string;
}

export const comments = (ctx: ServiceContext) =>
  ctx.store.collection<CommentRecord>('contract_comments', {
    indexes: [['contract_id', 'created_at']],
  });

const CommentBody = z.object({
  content: z
    .string({ error: 'must be text' })
    .trim()
    .min(1, 'must not be empty')
    .max(50_000, 'is too long'),
  mentions: field.idList().max(50).default([]),
});

const plain = (html: string) =>
  html
    .replace(/<[^>]*>/g, ' ')
    .replace(/\s+/g, ' ')
    .trim();
const view = ({ org_id: _org, contract_id: _contract, ...comment }: CommentRecord) => comment;

export function commentRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<IdParams>(`${BASE}/contracts/:id/comments`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return comments(ctx)
      .where({ contract_id: contract.id }, { orderBy: ['created_at'] })
      .map(view);
  });

  app.post<IdParams>(`${BASE}/contracts/:id/comments`, READ, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const body = parseInput(CommentBody, request.body);
    if (plain(body.content) === '') throw badRequest('Write something before posting.');
    const mentions = [...new Set(body.mentions)];
    for (const id of mentions) {
      if (!membershipOf(ctx, org_id, id))
        throw badRequest('Only members of the organization can be mentioned.');
    }
    const comment = comments(ctx).insert({
      id: ctx.store.newId(),
      org_id,
      contract_id: contract.id,
      user_id,
      content: body.content,
      mentions,
      created_at: ctx.clock.iso(),
    });
    recordEvent(ctx, contract, 'comment_added', user_id);
    const author = userRecords(ctx.store).get(user_id);
    for (const id of mentions.filter((one) => one !== user_id)) {
      notify(ctx, org_id, id, {
        notification_type: 'contract_mention',
        title: `${author?.display_name || author?.username || 'Someone'} mentioned you`,
        body: `${contract.title}: ${plain(body.content).slice(0, 200)}`,
        severity: 'info',
        icon: 'at-sign',
        action_label: 'Open contract',
        action_tab: 'contracts',
        action_params: { contractId: contract.id },
      });
    }
    emitWebhook(ctx, org_id, 'comment.added', { contract_id: contract.id, comment_id: comment.id });
    return reply.code(201).send(view(comment));
  });

  app.delete<{ Params: { orgId: string; id: string; commentId: string } }>(
    `${BASE}/contracts/:id/comments/:commentId`,
    READ,
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const contract = contractOf(ctx, org_id, request.params.id);
      const comment = comments(ctx).get(request.params.commentId);
      if (!comment || comment.contract_id !== contract.id) throw notFound('Comment not found');
      if (comment.user_id !== user_id) throw forbidden('Only the author can delete a comment.');
      comments(ctx).delete(comment.id);
      return reply.code(204).send();
    },
  );
}
