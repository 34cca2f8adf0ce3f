import type { ChatUser, Conversation, ConversationMember } from './types';

/** The other member of a direct conversation. */
export function partnerOf(
  conversation: Conversation,
  myId: string | null,
): ConversationMember | undefined {
  return conversation.members.find((member) => member.user_id !== myId);
}

/**
 * A conversation's title: its name; for direct ones the partner's name (in the list, "@" and the
 * start of the id when the partner is not loaded; in the header, "Conversation"); for groups
 * "Group ({n})".
 */
export function conversationTitle(
  conversation: Conversation,
  users: Record<string, ChatUser>,
  myId: string | null,
  place: 'list' | 'header' = 'list',
): string {
  if (conversation.name) return conversation.name;
  if (conversation.conversation_type === 'direct') {
    const partner = partnerOf(conversation, myId);
    const name = partner === undefined ? undefined : users[partner.user_id]?.display_name;
    if (name) return name;
    if (place === 'header' || partner === undefined) return 'Conversation';
    return `@${partner.user_id.slice(0, 8)}`;
  }
  if (conversation.conversation_type === 'group') {
    return `Group (${String(conversation.members.length)})`;
  }
  return 'Conversation';
}

export const ROLE_RANK: Record<string, number> = { owner: 0, admin: 1, member: 2 };

/** A member's role, "member" when absent or unknown. */
export const roleOf = (member: ConversationMember): 'owner' | 'admin' | 'member' =>
  member.role === 'owner' || member.role === 'admin' ? member.role : 'member';

/** Whether this user may rename, re-picture and manage the members of a group. */
export function canManage(conversation: Conversation, myId: string | null): boolean {
  const mine = conversation.members.find((member) => member.user_id === myId);
  return (
    conversation.conversation_type === 'group' && mine !== undefined && roleOf(mine) !== 'member'
  );
}
