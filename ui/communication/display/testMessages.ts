import { encodeBody } from '../chat/codec';
import type { AttachmentDescriptor, ChatMessage } from '../chat/types';

const BASE_TIME = Date.parse('2026-03-10T12:00:00.000Z');

let counter = 0;

/** A message for tests: text by default, sent by "u1" at 12:00:00 UTC plus `at` milliseconds. */
export function testMessage(
  plaintext: string,
  fields: Partial<ChatMessage> & { at?: number } = {},
): ChatMessage {
  counter += 1;
  const { at = 0, ...rest } = fields;
  const created = new Date(BASE_TIME + at).toISOString();
  return {
    id: `m${String(counter)}`,
    conversation_id: 'c1',
    sender_id: 'u1',
    message_type: 'text',
    ciphertext: encodeBody(plaintext),
    created_at: created,
    updated_at: created,
    plaintext,
    ...rest,
  };
}

export function descriptor(
  id: string,
  mimeType = 'image/png',
  fileName = `${id}.png`,
  fileSize = 2048,
): AttachmentDescriptor {
  return { attachment_id: id, file_name: fileName, file_size: fileSize, mime_type: mimeType };
}

/** A message sharing a file, typed by its MIME type the way the composer sends it. */
export function fileMessage(
  file: AttachmentDescriptor,
  fields: Partial<ChatMessage> & { at?: number } = {},
): ChatMessage {
  const type = file.mime_type.startsWith('image/')
    ? 'image'
    : file.mime_type.startsWith('audio/')
      ? 'audio'
      : file.mime_type.startsWith('video/')
        ? 'video'
        : 'file';
  return testMessage(JSON.stringify(file), { message_type: type, ...fields });
}
