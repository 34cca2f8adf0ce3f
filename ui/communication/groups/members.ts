import type { ChatMessage, ChatUser, Conversation, ConversationMember } from '../chat/types';
import { readAttachment } from '../chat/bodies';
import { ROLE_RANK, canManage, roleOf } from '../chat/titles';
import { isOnline } from '../presence/presence';
import { nameOf } from '../shared/names';

export const ROLE_LABEL = { owner: 'Owner', admin: 'Admin', member: 'Member' } as const;

export const isPending = (member: ConversationMember): boolean => member.status === 'pending';

/** What the member lists read from the chat store. */
export interface MemberContext {
  users: Record<string, ChatUser>;
  presence: Record<string, string>;
  myId: string | null;
}

/** Whether a member shows as online; the user, whose status the client may not hold, is. */
export function memberOnline(userId: string, { presence, myId }: MemberContext): boolean {
  const status = presence[userId];
  return isOnline(status) || (userId === myId && status === undefined);
}

export const onlineCount = (members: readonly ConversationMember[], context: MemberContext) =>
  members.filter((member) => memberOnline(member.user_id, context)).length;

/** Owner first, then admins, then members; online before offline; then by name. */
export function sortMembers(
  members: readonly ConversationMember[],
  context: MemberContext,
): ConversationMember[] {
  const key = (member: ConversationMember) => ({
    rank: ROLE_RANK[roleOf(member)] ?? 2,
    online: memberOnline(member.user_id, context) ? 0 : 1,
    name: nameOf(context.users, member.user_id),
  });
  return members
    .map((member) => ({ member, key: key(member) }))
    .sort(
      (a, b) =>
        a.key.rank - b.key.rank ||
        a.key.online - b.key.online ||
        a.key.name.localeCompare(b.key.name),
    )
    .map((entry) => entry.member);
}

/** Whether the user may change this member: a manager, never on the owner, never on themselves. */
export function canActOn(
  conversation: Conversation,
  myId: string | null,
  member: ConversationMember,
): boolean {
  return canManage(conversation, myId) && member.user_id !== myId && roleOf(member) !== 'owner';
}

const PHOTO_TYPES = new Set(['image', 'video']);
const FILE_TYPES = new Set(['audio', 'file']);

/** Photos (images, videos, and files that are images) and other files among loaded messages. */
export function mediaCounts(messages: readonly ChatMessage[]): { photos: number; files: number } {
  let photos = 0;
  let files = 0;
  for (const message of messages) {
    if (PHOTO_TYPES.has(message.message_type)) {
      photos += 1;
    } else if (FILE_TYPES.has(message.message_type)) {
      const descriptor = readAttachment(message.plaintext);
      if (descriptor?.mime_type.startsWith('image/')) photos += 1;
      else files += 1;
    }
  }
  return { photos, files };
}

/** "1 member", "3 members". */
export const counted = (count: number, one: string, many: string = `${one}s`): string =>
  `${String(count)} ${count === 1 ? one : many}`;
