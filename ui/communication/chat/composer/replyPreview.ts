import type { ChatMessage } from '../types';

/** The one-line quote of a message being replied to. */
export function replyPreview(message: ChatMessage): string {
  if (message.message_type !== 'text' && message.message_type !== 'system') {
    return `[${message.message_type}]`;
  }
  return message.plaintext.replace(/\s+/g, ' ').trim();
}
