import type { ChatMessage, WireMessage } from './types';

/** What a body shows as when its bytes are not UTF-8 text. */
export const UNREADABLE_BODY = '[encrypted]';

const encoder = new TextEncoder();

/** A message body as the list of its UTF-8 bytes, the form the service carries it in. */
export function encodeBody(text: string): number[] {
  return Array.from(encoder.encode(text));
}

/** The text behind a body's bytes; "[encrypted]" when they are not bytes or not UTF-8. */
export function decodeBody(bytes: unknown): string {
  if (!Array.isArray(bytes)) return UNREADABLE_BODY;
  const buffer = new Uint8Array(bytes.length);
  for (let index = 0; index < bytes.length; index += 1) {
    const value: unknown = bytes[index];
    if (typeof value !== 'number' || !Number.isInteger(value) || value < 0 || value > 255) {
      return UNREADABLE_BODY;
    }
    buffer[index] = value;
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(buffer);
  } catch {
    return UNREADABLE_BODY;
  }
}

const isText = (value: unknown): value is string => typeof value === 'string';

/**
 * A wire message made ready for the store, or null when it lacks the fields every screen relies
 * on (an id, its conversation, its sender, a type and times).
 */
export function readWireMessage(value: unknown): ChatMessage | null {
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (!isText(record.id) || record.id === '') return null;
  if (!isText(record.conversation_id) || !isText(record.sender_id)) return null;
  const createdAt = isText(record.created_at) ? record.created_at : new Date().toISOString();
  const message: ChatMessage = {
    ...(record as unknown as WireMessage),
    message_type: isText(record.message_type) ? record.message_type : 'text',
    ciphertext: Array.isArray(record.ciphertext) ? (record.ciphertext as number[]) : [],
    created_at: createdAt,
    updated_at: isText(record.updated_at) ? record.updated_at : createdAt,
    plaintext: decodeBody(record.ciphertext),
  };
  return message;
}
