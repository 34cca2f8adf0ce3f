import { readAttachment, readLocation } from '../bodies';
import type { ChatMessage } from '../types';

const PREVIEW_LIMIT = 60;

/** A pinned message in one line: media with their sign and name, text cut to 60 characters. */
export function pinPreview(message: ChatMessage): string {
  if (message.message_type !== 'text' && message.message_type !== 'system') {
    const file = readAttachment(message.plaintext);
    const name = file?.file_name;
    const mime = file?.mime_type ?? '';
    if (mime.startsWith('image/') || message.message_type === 'image')
      return `📷 ${name ?? 'Photo'}`;
    if (mime.startsWith('video/') || message.message_type === 'video')
      return `🎬 ${name ?? 'Video'}`;
    if (mime.startsWith('audio/') || message.message_type === 'audio')
      return `🎵 ${name ?? 'Audio'}`;
    return `📎 ${name ?? 'File'}`;
  }
  const location = readLocation(message.plaintext);
  if (location) return `📍 ${location.label ?? 'Location'}`;
  const text = message.plaintext.replace(/\s+/g, ' ').trim();
  return text.length > PREVIEW_LIMIT ? `${text.slice(0, PREVIEW_LIMIT)}...` : text;
}
