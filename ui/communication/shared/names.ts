import type { ChatUser } from '../chat/types';

/** The first eight characters of a user id, for users the client has not loaded. */
export const shortId = (userId: string): string => userId.slice(0, 8);

/** A user's display name, or the short id when the user is not cached. */
export function nameOf(users: Record<string, ChatUser>, userId: string): string {
  const user = users[userId];
  return user?.display_name || user?.username || shortId(userId);
}
