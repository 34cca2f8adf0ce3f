import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, notFound } from '../../core/errors.ts';
import type { RealtimeEvents } from '../../core/realtime.ts';
import type { PublicUser } from '../../core/users.ts';
import { mediaFiles } from '../media/index.ts';
import {
  conversations,
  memberIdsOf,
  messageView,
  messages,
  participantId,
  participants,
  pins,
  reactions,
  requireMessageOfParticipant,
  requireParticipant,
  senderView,
  type MessageRecord,
  type PinRecord,
} from './records.ts';

type WireMessage = ReturnType<typeof messageView>;

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    new_message: { message: WireMessage; sender: PublicUser | null };
    message_read: {
      conversation_id: string;
      reader_id: string;
      up_to_message_id: string;
      read_at: string;
    };
    typing_indicator: { conversation_id: string; user_id: string; is_typing: boolean };
    reaction_added: { message_id: string; user_id: string; emoji: string };
    reaction_removed: { message_id: string; user_id: string; emoji: string };
    message_pinned: {
      message_id: string;
      conversation_id: string;
      pinned_by: string;
      pinned_at: string;
    };
    message_unpinned: { conversation_id: string; message_id: string };
  }
}

export const MESSAGE_TYPES = ['text', 'image', 'video', 'audio', 'file', 'system'] as const;
const ATTACHMENT_TYPES = new Set(['image', 'video', 'audio', 'file']);
const MAX_BODY_BYTES = 64 * 1024;

/** A body as the client sends it: the UTF-8 bytes of the text, as a list of integers 0-255. */
export function readCiphertext(value: unknown): number[] {
  if (!Array.isArray(value)) throw badRequest('"ciphertext" must be a list of bytes (0-255).');
  if (value.length > MAX_BODY_BYTES) {
    throw badRequest(`A message may hold at most ${MAX_BODY_BYTES} bytes.`);
  }
  if (!value.every((byte) => Number.isInteger(byte) && byte >= 0 && byte <= 255)) {
    throw badRequest('"ciphertext" must be a list of bytes (0-255).');
  }
  return value as number[];
}

function decodeUtf8(bytes: number[]): string | null {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(bytes));
  } catch {
    return null;
  }
}

/** An attachment message must name a stored file its sender may share. */
function checkBody(ctx: ServiceContext, type: string, bytes: number[], senderId: string): void {
  const text = decodeUtf8(bytes);
  if (text === null) throw badRequest('The message body is not valid UTF-8 text.');
  if (!ATTACHMENT_TYPES.has(type)) return;
  let descriptor: unknown;
  try {
    descriptor = JSON.parse(text);
  } catch {
    throw badRequest('An attachment message must carry the attachment descriptor as JSON.');
  }
  const id = (descriptor as { attachment_id?: unknown } | null)?.attachment_id;
  if (typeof id !== 'string') throw badRequest('The attachment descriptor has no "attachment_id".');
  const file = mediaFiles(ctx).get(id);
  if (!file) throw badRequest('The message names an attachment that does not exist.');
  if (file.owner_id !== senderId) throw forbidden('Only files you uploaded can be sent.');
}

const text = (value: unknown, name: string): string => {
  if (typeof value !== 'string' || value.trim() === '') throw badRequest(`"${name}" is required.`);
  return value.trim();
};

/** Sends an envelope to every member of a conversation (the actor's own windows included). */
function toMembers<K extends keyof RealtimeEvents>(
  ctx: ServiceContext,
  conversationId: string,
  type: K,
  payload: RealtimeEvents[K],
): void {
  ctx.hub.emitToMany(memberIdsOf(ctx, conversationId), type, payload);
}

/** A message to store: the sender, its type and body, and when it was sent (now when absent). */
export interface NewMessage {
  sender_id: string;
  message_type: string;
  ciphertext: number[];
  reply_to_id?: string | null;
  created_at?: string;
}

/**
 * Stores messages at the end of a conversation, in the order given, and moves each sender's read
 * mark to their own last message (a sender has read everything up to it). Tells no one.
 */
export function appendMessages(
  ctx: ServiceContext,
  conversationId: string,
  entries: readonly NewMessage[],
): MessageRecord[] {
  return ctx.store.transaction(() => {
    const conversation = conversations(ctx).require(conversationId, 'No conversation has this id.');
    const now = ctx.clock.iso();
    let index = conversation.last_index;
    let last = conversation.updated_at;
    const lastOfSender = new Map<string, number>();
    const stored = entries.map((entry) => {
      index += 1;
      const at = entry.created_at ?? now;
      if (at > last) last = at;
      lastOfSender.set(entry.sender_id, index);
      return messages(ctx).insert({
        id: ctx.store.newId(),
        conversation_id: conversationId,
        sender_id: entry.sender_id,
        message_type: entry.message_type,
        ciphertext: entry.ciphertext,
        message_index: index,
        reply_to_id: entry.reply_to_id ?? null,
        created_at: at,
        updated_at: at,
      });
    });
    conversations(ctx).update(conversationId, { last_index: index, updated_at: last });
    for (const [senderId, upTo] of lastOfSender) {
      const own = participants(ctx).get(participantId(conversationId, senderId));
      if (!own) continue;
      participants(ctx).update(own.id, {
        read_up_to: Math.max(own.read_up_to, upTo),
        delivered_up_to: Math.max(own.delivered_up_to, upTo),
      });
    }
    return stored;
  });
}

/** Tells every member's windows about a stored message. */
function announceMessage(ctx: ServiceContext, stored: MessageRecord): void {
  const members = participants(ctx).where({
    conversation_id: stored.conversation_id,
    status: 'accepted',
  });
  toMembers(ctx, stored.conversation_id, 'new_message', {
    message: messageView(stored, members),
    sender: senderView(ctx, stored.sender_id),
  });
}

/** A line the service writes into a conversation ("Neema joined the group"), told to everyone. */
export function postSystemMessage(
  ctx: ServiceContext,
  conversationId: string,
  userId: string,
  line: string,
): MessageRecord {
  const [stored] = appendMessages(ctx, conversationId, [
    { sender_id: userId, message_type: 'system', ciphertext: [...Buffer.from(line, 'utf8')] },
  ]);
  if (!stored) throw new Error('The system message was not stored.');
  announceMessage(ctx, stored);
  return stored;
}

export function sendMessage(
  ctx: ServiceContext,
  senderId: string,
  input: Record<string, unknown>,
): MessageRecord {
  const conversationId = text(input.conversation_id, 'conversation_id');
  const type = typeof input.message_type === 'string' ? input.message_type : 'text';
  if (!(MESSAGE_TYPES as readonly string[]).includes(type) || type === 'system') {
    throw badRequest(`"message_type" must be one of text, image, video, audio, file.`);
  }
  const bytes = readCiphertext(input.ciphertext);
  const stored = ctx.store.transaction(() => {
    requireParticipant(ctx, conversationId, senderId);
    checkBody(ctx, type, bytes, senderId);
    let replyTo: string | null = null;
    if (input.reply_to_id !== undefined && input.reply_to_id !== null) {
      const target = messages(ctx).get(text(input.reply_to_id, 'reply_to_id'));
      if (!target || target.conversation_id !== conversationId) {
        throw badRequest('The message replied to is not in this conversation.');
      }
      replyTo = target.id;
    }
    const [message] = appendMessages(ctx, conversationId, [
      { sender_id: senderId, message_type: type, ciphertext: bytes, reply_to_id: replyTo },
    ]);
    if (!message) throw new Error('The message was not stored.');
    return message;
  });
  announceMessage(ctx, stored);
  return stored;
}

function ownMessage(ctx: ServiceContext, messageId: unknown, userId: string): MessageRecord {
  const { message } = requireMessageOfParticipant(ctx, text(messageId, 'message_id'), userId);
  if (message.sender_id !== userId) throw forbidden('Only your own messages can be changed.');
  return message;
}

export function editMessage(ctx: ServiceContext, userId: string, input: Record<string, unknown>) {
  const message = ownMessage(ctx, input.message_id, userId);
  if (message.message_type !== 'text') throw badRequest('Only text messages can be edited.');
  const bytes = readCiphertext(input.ciphertext);
  checkBody(ctx, 'text', bytes, userId);
  messages(ctx).update(message.id, { ciphertext: bytes, updated_at: ctx.clock.iso() });
}

export function deleteMessage(ctx: ServiceContext, userId: string, input: Record<string, unknown>) {
  const message = ownMessage(ctx, input.message_id, userId);
  ctx.store.transaction(() => {
    reactions(ctx).deleteWhere({ message_id: message.id });
    pins(ctx).delete(`${message.conversation_id}:${message.id}`);
    messages(ctx).delete(message.id);
  });
}

export function markRead(ctx: ServiceContext, userId: string, input: Record<string, unknown>) {
  const conversationId = text(input.conversation_id, 'conversation_id');
  const { participant } = requireParticipant(ctx, conversationId, userId);
  const upTo = messages(ctx).get(text(input.up_to_message_id, 'up_to_message_id'));
  if (!upTo || upTo.conversation_id !== conversationId) {
    throw notFound('No message of this conversation has this id.');
  }
  // A mark that moves nothing forward changes nothing and tells no one.
  if (upTo.message_index <= participant.read_up_to) return;
  const readAt = ctx.clock.iso();
  participants(ctx).update(participant.id, {
    read_up_to: upTo.message_index,
    read_at: readAt,
    delivered_up_to: Math.max(participant.delivered_up_to, upTo.message_index),
  });
  toMembers(ctx, conversationId, 'message_read', {
    conversation_id: conversationId,
    reader_id: userId,
    up_to_message_id: upTo.id,
    read_at: readAt,
  });
}

export function markDelivered(ctx: ServiceContext, userId: string, input: Record<string, unknown>) {
  if (!Array.isArray(input.message_ids)) throw badRequest('"message_ids" must be a list of ids.');
  for (const id of input.message_ids.slice(0, 500)) {
    if (typeof id !== 'string') continue;
    const message = messages(ctx).get(id);
    if (!message) continue;
    const participant = participants(ctx).get(participantId(message.conversation_id, userId));
    if (participant?.status !== 'accepted') continue;
    if (participant.delivered_up_to >= message.message_index) continue;
    participants(ctx).update(participant.id, { delivered_up_to: message.message_index });
  }
}

export function setTyping(ctx: ServiceContext, userId: string, input: Record<string, unknown>) {
  const conversationId = text(input.conversation_id, 'conversation_id');
  requireParticipant(ctx, conversationId, userId);
  const others = memberIdsOf(ctx, conversationId).filter((id) => id !== userId);
  ctx.hub.emitToMany(others, 'typing_indicator', {
    conversation_id: conversationId,
    user_id: userId,
    is_typing: input.is_typing === true,
  });
}

const EMOJI_LIMIT = 32;

export function react(
  ctx: ServiceContext,
  userId: string,
  input: Record<string, unknown>,
  add: boolean,
) {
  const { message } = requireMessageOfParticipant(
    ctx,
    text(input.message_id, 'message_id'),
    userId,
  );
  const emoji = text(input.emoji, 'emoji');
  if (emoji.length > EMOJI_LIMIT) throw badRequest('"emoji" must be one emoji.');
  const id = `${message.id}:${userId}:${emoji}`;
  const exists = reactions(ctx).get(id) !== undefined;
  if (add === exists) return;
  if (add) {
    reactions(ctx).insert({
      id,
      message_id: message.id,
      conversation_id: message.conversation_id,
      user_id: userId,
      emoji,
      created_at: ctx.clock.iso(),
    });
  } else {
    reactions(ctx).delete(id);
  }
  toMembers(ctx, message.conversation_id, add ? 'reaction_added' : 'reaction_removed', {
    message_id: message.id,
    user_id: userId,
    emoji,
  });
}

/** Pins a message for everyone; pinning a pinned message changes nothing. */
export function pinMessage(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  messageId: string,
): PinRecord | null {
  requireParticipant(ctx, conversationId, userId);
  const message = messages(ctx).get(messageId);
  if (!message || message.conversation_id !== conversationId) {
    throw notFound('No message of this conversation has this id.');
  }
  const id = `${conversationId}:${messageId}`;
  if (pins(ctx).get(id)) return null;
  const pin = pins(ctx).insert({
    id,
    conversation_id: conversationId,
    message_id: messageId,
    pinned_by: userId,
    pinned_at: ctx.clock.iso(),
  });
  toMembers(ctx, conversationId, 'message_pinned', {
    message_id: messageId,
    conversation_id: conversationId,
    pinned_by: userId,
    pinned_at: pin.pinned_at,
  });
  return pin;
}

export function unpinMessage(
  ctx: ServiceContext,
  userId: string,
  conversationId: string,
  messageId: string,
): void {
  requireParticipant(ctx, conversationId, userId);
  if (!pins(ctx).delete(`${conversationId}:${messageId}`)) return;
  toMembers(ctx, conversationId, 'message_unpinned', {
    conversation_id: conversationId,
    message_id: messageId,
  });
}

const record = (payload: unknown): Record<string, unknown> => {
  if (!payload || typeof payload !== 'object' || Array.isArray(payload)) {
    throw badRequest('The message payload must be an object.');
  }
  return payload as Record<string, unknown>;
};

/** The message operations clients send on their realtime channel. */
export function registerMessaging(ctx: ServiceContext): void {
  const on = (type: string, handle: (userId: string, payload: Record<string, unknown>) => void) =>
    ctx.hub.onClientMessage(type, (userId, message) => handle(userId, record(message.payload)));
  on('send_message', (userId, payload) => void sendMessage(ctx, userId, payload));
  on('edit_message', (userId, payload) => editMessage(ctx, userId, payload));
  on('delete_message', (userId, payload) => deleteMessage(ctx, userId, payload));
  on('typing', (userId, payload) => setTyping(ctx, userId, payload));
  on('mark_read', (userId, payload) => markRead(ctx, userId, payload));
  on('mark_delivered', (userId, payload) => markDelivered(ctx, userId, payload));
  on('add_reaction', (userId, payload) => react(ctx, userId, payload, true));
  on('remove_reaction', (userId, payload) => react(ctx, userId, payload, false));
  on(
    'pin_message',
    (userId, payload) =>
      void pinMessage(
        ctx,
        userId,
        text(payload.conversation_id, 'conversation_id'),
        text(payload.message_id, 'message_id'),
      ),
  );
  on('unpin_message', (userId, payload) =>
    unpinMessage(
      ctx,
      userId,
      text(payload.conversation_id, 'conversation_id'),
      text(payload.message_id, 'message_id'),
    ),
  );
}
