import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import {
  changeRole,
  createConversation,
  inviteMember,
  removeMember,
  updateGroup,
} from './membership.ts';
import { pinMessage, unpinMessage } from './messaging.ts';
import {
  conversationView,
  conversations,
  favorites,
  messageView,
  messages,
  participantId,
  participants,
  pins,
  reactions,
  requireParticipant,
} from './records.ts';

type ConversationParams = { conversationId: string };
type MemberParams = ConversationParams & { userId: string };

const CreateBody = z.object({
  conversation_type: field.oneOf(['direct', 'group']),
  member_ids: field.idList().max(500, 'may name at most 500 members'),
  name: field.optionalText(200),
});
const HistoryQuery = z.object({
  before: z.string().trim().min(1).optional(),
  limit: z.coerce
    .number()
    .int()
    .min(1, 'must be 1 or more')
    .max(200, 'must be at most 200')
    .default(50),
});
const PinBody = z.object({ message_id: field.id() });
const GroupBody = z
  .object({ name: field.text(200).optional(), avatar_url: field.clearableText(2000) })
  .refine((body) => body.name !== undefined || body.avatar_url !== undefined, {
    message: 'or "avatar_url" must be given',
    path: ['name'],
  });
const AddMemberBody = z.object({ user_id: field.id() });
const RoleBody = z.object({ role: field.oneOf(['admin', 'member']) });

/** Route option: the caller must be a member of the conversation named in the path. */
function participantOnly(ctx: ServiceContext) {
  return {
    preHandler: async (request: FastifyRequest) => {
      const { conversationId } = request.params as ConversationParams;
      requireParticipant(ctx, conversationId, currentUser(request).id);
    },
  };
}

export function chatRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const member = participantOnly(ctx);

  app.get('/conversations', async (request) => {
    const user = currentUser(request);
    const ids = participants(ctx)
      .where({ user_id: user.id, status: { ne: 'declined' } })
      .map((entry) => entry.conversation_id);
    return conversations(ctx)
      .where({ id: { in: ids } }, { orderBy: [['updated_at', 'desc']] })
      .map((conversation) => conversationView(ctx, conversation));
  });

  app.post('/conversations', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(CreateBody, request.body);
    const { conversation, created } = createConversation(ctx, user.id, body);
    return reply.code(created ? 201 : 200).send(conversationView(ctx, conversation));
  });

  // Group management: the owner and admins rename the group, change its picture, invite people,
  // make members admins and back, and remove members; anyone but the owner may leave.
  app.put<{ Params: ConversationParams }>('/conversations/:conversationId', async (request) => {
    const body = parseInput(GroupBody, request.body);
    const updated = updateGroup(ctx, currentUser(request).id, request.params.conversationId, body);
    return conversationView(ctx, updated);
  });

  app.post<{ Params: ConversationParams }>(
    '/conversations/:conversationId/members',
    async (request, reply) => {
      const body = parseInput(AddMemberBody, request.body);
      inviteMember(ctx, currentUser(request).id, request.params.conversationId, body.user_id);
      return reply.code(204).send();
    },
  );

  app.put<{ Params: MemberParams }>(
    '/conversations/:conversationId/members/:userId/role',
    async (request, reply) => {
      const body = parseInput(RoleBody, request.body);
      const { conversationId, userId } = request.params;
      changeRole(ctx, currentUser(request).id, conversationId, userId, body.role);
      return reply.code(204).send();
    },
  );

  app.delete<{ Params: MemberParams }>(
    '/conversations/:conversationId/members/:userId',
    async (request, reply) => {
      const { conversationId, userId } = request.params;
      removeMember(ctx, currentUser(request).id, conversationId, userId);
      return reply.code(204).send();
    },
  );

  // Newest first; `before` is the id of the oldest message the client holds.
  app.get<{ Params: ConversationParams }>(
    '/conversations/:conversationId/messages',
    member,
    async (request) => {
      const { conversationId } = request.params;
      const query = parseInput(HistoryQuery, request.query, 'query');
      let before: number | undefined;
      if (query.before !== undefined) {
        const cursor = messages(ctx).get(query.before);
        if (!cursor || cursor.conversation_id !== conversationId) {
          throw badRequest('"before" must be the id of a message of this conversation.');
        }
        before = cursor.message_index;
      }
      const members = participants(ctx).where({ conversation_id: conversationId });
      return messages(ctx)
        .where(
          {
            conversation_id: conversationId,
            ...(before === undefined ? {} : { message_index: { lt: before } }),
          },
          { orderBy: [['message_index', 'desc']], limit: query.limit },
        )
        .map((message) => messageView(message, members));
    },
  );

  app.get('/messages/reactions', async (request) => {
    const user = currentUser(request);
    const { ids } = parseInput(z.object({ ids: z.string().optional() }), request.query, 'query');
    const wanted = [...new Set((ids ?? '').split(',').map((id) => id.trim()))].filter(Boolean);
    if (wanted.length > 500) throw badRequest('Ask for the reactions of at most 500 messages.');
    const visible = new Map<string, boolean>();
    const answer: Record<string, { emoji: string; user_id: string }[]> = {};
    for (const reaction of reactions(ctx).where(
      { message_id: { in: wanted } },
      { orderBy: ['created_at'] },
    )) {
      let allowed = visible.get(reaction.conversation_id);
      if (allowed === undefined) {
        const entry = participants(ctx).get(participantId(reaction.conversation_id, user.id));
        allowed = entry?.status === 'accepted';
        visible.set(reaction.conversation_id, allowed);
      }
      if (!allowed) continue;
      (answer[reaction.message_id] ??= []).push({
        emoji: reaction.emoji,
        user_id: reaction.user_id,
      });
    }
    return answer;
  });

  app.get<{ Params: { messageId: string } }>(
    '/messages/:messageId/read-receipts',
    async (request) => {
      const user = currentUser(request);
      const message = messages(ctx).get(request.params.messageId);
      if (!message) throw notFound('No message has this id.');
      requireParticipant(ctx, message.conversation_id, user.id);
      return participants(ctx)
        .where({ conversation_id: message.conversation_id, status: 'accepted' })
        .filter(
          (entry) =>
            entry.user_id !== message.sender_id && entry.read_up_to >= message.message_index,
        )
        .map((entry) => ({ user_id: entry.user_id, read_at: entry.read_at }));
    },
  );

  app.get<{ Params: ConversationParams }>(
    '/conversations/:conversationId/pins',
    member,
    async (request) =>
      pins(ctx)
        .where({ conversation_id: request.params.conversationId }, { orderBy: ['pinned_at'] })
        .map(({ id: _id, ...pin }) => pin),
  );

  app.post<{ Params: ConversationParams }>(
    '/conversations/:conversationId/pins',
    member,
    async (request, reply) => {
      const body = parseInput(PinBody, request.body);
      pinMessage(ctx, currentUser(request).id, request.params.conversationId, body.message_id);
      return reply.code(204).send();
    },
  );

  app.delete<{ Params: ConversationParams & { messageId: string } }>(
    '/conversations/:conversationId/pins/:messageId',
    member,
    async (request, reply) => {
      unpinMessage(
        ctx,
        currentUser(request).id,
        request.params.conversationId,
        request.params.messageId,
      );
      return reply.code(204).send();
    },
  );

  app.get('/favorites', async (request) =>
    favorites(ctx)
      .where({ user_id: currentUser(request).id })
      .map((entry) => entry.conversation_id),
  );

  app.post<{ Params: ConversationParams }>(
    '/favorites/:conversationId',
    member,
    async (request, reply) => {
      const user = currentUser(request);
      const id = `${user.id}:${request.params.conversationId}`;
      if (!favorites(ctx).get(id)) {
        favorites(ctx).insert({
          id,
          user_id: user.id,
          conversation_id: request.params.conversationId,
        });
      }
      return reply.code(204).send();
    },
  );

  app.delete<{ Params: ConversationParams }>(
    '/favorites/:conversationId',
    async (request, reply) => {
      favorites(ctx).delete(`${currentUser(request).id}:${request.params.conversationId}`);
      return reply.code(204).send();
    },
  );
}
