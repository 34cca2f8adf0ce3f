import type { ChatMessage } from '../types';

/** A message as a reply shows it: system text, "[type]" for files, else the text. */
export function replyPreview(message: ChatMessage): string {
  if (message.message_type === 'system' || message.message_type === 'text') {
    return message.plaintext;
  }
  return `[${message.message_type}]`;
}
