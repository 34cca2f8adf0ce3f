import { conversationTitle } from '../titles';
import type { ChatUser, Conversation } from '../types';

export type ListFilter = 'all' | 'direct' | 'groups' | 'starred';

export const FILTERS: { key: ListFilter; label: string }[] = [
  { key: 'all', label: 'All' },
  { key: 'direct', label: 'Direct' },
  { key: 'groups', label: 'Groups' },
  { key: 'starred', label: 'Starred' },
];

/** The conversations a filter and a search text leave, in the service's order. */
export function visibleConversations(
  conversations: Conversation[],
  filter: ListFilter,
  search: string,
  favorites: ReadonlySet<string>,
  users: Record<string, ChatUser>,
  myId: string | null,
): Conversation[] {
  const needle = search.trim().toLowerCase();
  return conversations.filter((conversation) => {
    const type = conversation.conversation_type;
    if (type !== 'direct' && type !== 'group') return false;
    if (filter === 'direct' && type !== 'direct') return false;
    if (filter === 'groups' && type !== 'group') return false;
    if (filter === 'starred' && !favorites.has(conversation.id)) return false;
    if (needle === '') return true;
    return conversationTitle(conversation, users, myId).toLowerCase().includes(needle);
  });
}

/** Search answers worth listing under "Users": not the user, not someone already in a direct chat. */
export function newContacts(
  found: ChatUser[],
  conversations: Conversation[],
  myId: string | null,
): ChatUser[] {
  const partners = new Set<string>();
  for (const conversation of conversations) {
    if (conversation.conversation_type !== 'direct') continue;
    for (const member of conversation.members) {
      if (member.user_id !== myId) partners.add(member.user_id);
    }
  }
  return found.filter((user) => user.id !== myId && !partners.has(user.id));
}
