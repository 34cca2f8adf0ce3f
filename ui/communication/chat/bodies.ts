import type { AttachmentDescriptor, ChatMessage, LocationBody } from './types';

function parseObject(text: string): Record<string, unknown> | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith('{')) return null;
  try {
    const value: unknown = JSON.parse(trimmed);
    return typeof value === 'object' && value !== null && !Array.isArray(value)
      ? (value as Record<string, unknown>)
      : null;
  } catch {
    return null;
  }
}

const isNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value);

/**
 * The position a "text" body shares: JSON with numeric `lat` and `lng`. With `needLabel`, the
 * string `label` is required too (the location card needs it; the list preview does not).
 */
export function readLocation(text: string, needLabel = false): LocationBody | null {
  const body = parseObject(text);
  if (body === null || !isNumber(body.lat) || !isNumber(body.lng)) return null;
  if (typeof body.label === 'string') return { lat: body.lat, lng: body.lng, label: body.label };
  return needLabel ? null : { lat: body.lat, lng: body.lng };
}

/** The attachment a body describes, or null when it is not an attachment descriptor. */
export function readAttachment(text: string): AttachmentDescriptor | null {
  const body = parseObject(text);
  if (body === null || typeof body.attachment_id !== 'string' || body.attachment_id === '') {
    return null;
  }
  return {
    attachment_id: body.attachment_id,
    file_name: typeof body.file_name === 'string' ? body.file_name : 'file',
    file_size: isNumber(body.file_size) ? body.file_size : 0,
    mime_type: typeof body.mime_type === 'string' ? body.mime_type : 'application/octet-stream',
  };
}

export const isImageAttachment = (descriptor: AttachmentDescriptor | null): boolean =>
  descriptor !== null && descriptor.mime_type.startsWith('image/');

/** The message's image, when it is a non-text, non-system message whose file is an image. */
export function imageOf(message: ChatMessage): AttachmentDescriptor | null {
  if (message.message_type === 'text' || message.message_type === 'system') return null;
  const descriptor = readAttachment(message.plaintext);
  return isImageAttachment(descriptor) ? descriptor : null;
}

/** The message type a file is sent as, by its MIME type. */
export function messageTypeForFile(mimeType: string): 'image' | 'video' | 'audio' | 'file' {
  if (mimeType.startsWith('image/')) return 'image';
  if (mimeType.startsWith('video/')) return 'video';
  if (mimeType.startsWith('audio/')) return 'audio';
  return 'file';
}

const ATTACHMENT_WORDS: Record<string, string> = {
  image: 'Photo',
  video: 'Video',
  audio: 'Audio',
  file: 'File',
};

/** "📎 Photo" and the like, for a message of a non-text type. */
export const attachmentLabel = (messageType: string): string =>
  `📎 ${ATTACHMENT_WORDS[messageType] ?? 'File'}`;
