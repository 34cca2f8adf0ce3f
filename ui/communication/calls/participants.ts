// Who the participant picker offers: the address book's people, then the partners of direct
// conversations, each once, never the signed-in user and never someone already chosen.
import type { ChatUser, Conversation } from '../chat/types';

export interface CandidateSources {
  contacts: ChatUser[];
  conversations: Conversation[];
  users: Record<string, ChatUser>;
  myId: string | null;
  chosenIds: ReadonlySet<string>;
}

export function pickerCandidates(sources: CandidateSources): ChatUser[] {
  const { users, myId, chosenIds } = sources;
  const seen = new Set<string>();
  const list: ChatUser[] = [];
  const offer = (user: ChatUser) => {
    if (user.id === myId || chosenIds.has(user.id) || seen.has(user.id)) return;
    seen.add(user.id);
    list.push(users[user.id] ?? user);
  };
  for (const contact of sources.contacts) offer(contact);
  for (const conversation of sources.conversations) {
    if (conversation.conversation_type !== 'direct') continue;
    for (const member of conversation.members) {
      const cached = users[member.user_id];
      if (cached !== undefined) offer(cached);
    }
  }
  return list;
}

/** Whether the display name or the username holds the text, in any case. */
export function matchesUser(user: ChatUser, text: string): boolean {
  const query = text.trim().toLowerCase();
  if (query === '') return true;
  return [user.display_name, user.username].some(
    (value) => value?.toLowerCase().includes(query) ?? false,
  );
}

/** Found users the picker does not already offer: "Other Users". */
export function otherUsers(found: ChatUser[], sources: CandidateSources): ChatUser[] {
  const offered = new Set(pickerCandidates(sources).map((user) => user.id));
  const seen = new Set<string>();
  return found.filter((user) => {
    if (user.id === sources.myId || sources.chosenIds.has(user.id) || offered.has(user.id)) {
      return false;
    }
    if (seen.has(user.id)) return false;
    seen.add(user.id);
    return true;
  });
}
