import type { ServiceContext } from '../../core/context.ts';
import { forbidden, notFound } from '../../core/errors.ts';
import { userRecords, publicUser } from '../../core/users.ts';

export type ConversationType = 'direct' | 'group' | 'notification';
export type MemberRole = 'owner' | 'admin' | 'member';

export interface ConversationRecord {
  id: string;
  conversation_type: ConversationType;
  name: string | null;
  avatar_url: string | null;
  /** For direct conversations: the two user ids, sorted and joined, so each pair has one. */
  direct_key: string | null;
  /** Highest message_index given out so far. */
  last_index: number;
  created_by: string;
  created_at: string;
  updated_at: string;
}

export interface ParticipantRecord {
  /** conversation id + ":" + user id */
  id: string;
  conversation_id: string;
  user_id: string;
  role: MemberRole;
  /** Invited members see the conversation but read and write nothing until they accept. */
  status: 'accepted' | 'invited' | 'declined';
  /** Who invited a member added after the group was made. */
  invited_by?: string | null;
  joined_at: string;
  /** message_index up to which this member has read, and has received. */
  read_up_to: number;
  read_at: string | null;
  delivered_up_to: number;
}

export interface MessageRecord {
  id: string;
  conversation_id: string;
  sender_id: string;
  message_type: string;
  ciphertext: number[];
  message_index: number;
  reply_to_id: string | null;
  created_at: string;
  updated_at: string;
}

export interface ReactionRecord {
  /** message id + ":" + user id + ":" + emoji */
  id: string;
  message_id: string;
  conversation_id: string;
  user_id: string;
  emoji: string;
  created_at: string;
}

export interface PinRecord {
  /** conversation id + ":" + message id */
  id: string;
  conversation_id: string;
  message_id: string;
  pinned_by: string;
  pinned_at: string;
}

export interface FavoriteRecord {
  /** user id + ":" + conversation id */
  id: string;
  user_id: string;
  conversation_id: string;
}

export const conversations = (ctx: ServiceContext) =>
  ctx.store.collection<ConversationRecord>('conversations', {
    unique: [{ fields: ['direct_key'], message: 'A direct conversation with this user exists.' }],
  });
export const participants = (ctx: ServiceContext) =>
  ctx.store.collection<ParticipantRecord>('conversation_members', {
    indexes: [['conversation_id', 'joined_at'], ['user_id']],
  });
export const messages = (ctx: ServiceContext) =>
  ctx.store.collection<MessageRecord>('messages', {
    indexes: [['conversation_id', 'message_index']],
  });
export const reactions = (ctx: ServiceContext) =>
  ctx.store.collection<ReactionRecord>('message_reactions', {
    indexes: [['message_id'], ['conversation_id']],
  });
export const pins = (ctx: ServiceContext) =>
  ctx.store.collection<PinRecord>('message_pins', { indexes: [['conversation_id', 'pinned_at']] });
export const favorites = (ctx: ServiceContext) =>
  ctx.store.collection<FavoriteRecord>('conversation_favorites', { indexes: [['user_id']] });

export const participantId = (conversationId: string, userId: string): string =>
  `${conversationId}:${userId}`;

/** The caller's place in a conversation: 404 for an unknown conversation, 403 for an outsider. */
export function requireParticipant(
  ctx: ServiceContext,
  conversationId: string,
  userId: string,
): { conversation: ConversationRecord; participant: ParticipantRecord } {
  const conversation = conversations(ctx).get(conversationId);
  if (!conversation) throw notFound('No conversation has this id.');
  const participant = participants(ctx).get(participantId(conversationId, userId));
  if (!participant || participant.status !== 'accepted') {
    throw forbidden('You are not a member of this conversation.');
  }
  return { conversation, participant };
}

/** The message and the caller's place in its conversation. */
export function requireMessageOfParticipant(
  ctx: ServiceContext,
  messageId: string,
  userId: string,
): { message: MessageRecord; conversation: ConversationRecord } {
  const message = messages(ctx).get(messageId);
  if (!message) throw notFound('No message has this id.');
  const { conversation } = requireParticipant(ctx, message.conversation_id, userId);
  return { message, conversation };
}

export function memberIdsOf(ctx: ServiceContext, conversationId: string): string[] {
  return participants(ctx)
    .where({ conversation_id: conversationId, status: 'accepted' })
    .map((member) => member.user_id);
}

/** The status a message shows: read once another member read it, else delivered, else sent. */
export function messageStatus(
  message: MessageRecord,
  members: readonly ParticipantRecord[],
): 'read' | 'delivered' | 'sent' {
  const others = members.filter((member) => member.user_id !== message.sender_id);
  if (others.some((member) => member.read_up_to >= message.message_index)) return 'read';
  if (others.some((member) => member.delivered_up_to >= message.message_index)) return 'delivered';
  return 'sent';
}

export function messageView(message: MessageRecord, members: readonly ParticipantRecord[]) {
  return {
    id: message.id,
    conversation_id: message.conversation_id,
    sender_id: message.sender_id,
    message_type: message.message_type,
    ciphertext: message.ciphertext,
    message_index: message.message_index,
    status: messageStatus(message, members),
    ...(message.reply_to_id ? { reply_to_id: message.reply_to_id } : {}),
    created_at: message.created_at,
    updated_at: message.updated_at,
  };
}

export function conversationView(ctx: ServiceContext, conversation: ConversationRecord) {
  return {
    id: conversation.id,
    conversation_type: conversation.conversation_type,
    ...(conversation.name ? { name: conversation.name } : {}),
    ...(conversation.avatar_url ? { avatar_url: conversation.avatar_url } : {}),
    members: participants(ctx)
      .where({ conversation_id: conversation.id }, { orderBy: ['joined_at'] })
      .filter((member) => member.status !== 'declined')
      .map((member) => ({
        user_id: member.user_id,
        role: member.role,
        status: member.status === 'invited' ? 'pending' : member.status,
      })),
    created_at: conversation.created_at,
    updated_at: conversation.updated_at,
  };
}

export function senderView(ctx: ServiceContext, userId: string) {
  const user = userRecords(ctx.store).get(userId);
  return user ? publicUser(user) : null;
}
