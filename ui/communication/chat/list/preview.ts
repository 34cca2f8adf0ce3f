import { attachmentLabel, readLocation } from '../bodies';
import type { ChatMessage, ChatUser, Conversation } from '../types';

/** The text of a message as the conversation list shows it (no sender prefix). */
export function messageSummary(message: ChatMessage): string {
  if (message.message_type === 'system') return message.plaintext;
  if (message.message_type !== 'text') return attachmentLabel(message.message_type);
  const location = readLocation(message.plaintext);
  if (location) return `📍 ${location.label ?? 'Location'}`;
  return message.plaintext;
}

/**
 * The line under a conversation's title: its last held message, prefixed in groups with "You: "
 * or the sender's first name, and in direct conversations with "You: " on the user's own.
 */
export function conversationPreview(
  conversation: Conversation,
  messages: ChatMessage[] | undefined,
  users: Record<string, ChatUser>,
  myId: string | null,
): string {
  const last = messages?.[messages.length - 1];
  const group = conversation.conversation_type === 'group';
  if (last === undefined) return group ? `${String(conversation.members.length)} members` : '';
  const text = messageSummary(last);
  if (last.message_type === 'system') return text;
  if (last.sender_id === myId) return `You: ${text}`;
  if (!group) return text;
  const first = users[last.sender_id]?.display_name?.split(' ')[0];
  return `${first || 'User'}: ${text}`;
}
