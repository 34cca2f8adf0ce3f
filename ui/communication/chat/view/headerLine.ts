import type { Conversation } from '../types';

/**
 * The line under the header's title: who is typing; else for groups the member count with how
 * many others are online, for direct conversations the partner's "online" or "offline".
 */
export function headerLine(
  conversation: Conversation,
  typing: number,
  presence: Record<string, string>,
  myId: string | null,
): string | null {
  const group = conversation.conversation_type === 'group';
  if (typing > 0) return group ? `${String(typing)} typing...` : 'typing...';
  const others = conversation.members.filter((member) => member.user_id !== myId);
  if (group) {
    const online = others.filter((member) => presence[member.user_id] === 'online').length;
    const members = `${String(conversation.members.length)} members`;
    return online > 0 ? `${members}, ${String(online)} online` : members;
  }
  const status = presence[others[0]?.user_id ?? ''] ?? 'offline';
  return status === 'online' || status === 'offline' ? status : null;
}
