import { authStore } from '../../core/auth/authStore';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { getBulkPresence } from '../presence/presenceApi';
import { chatActions } from './actions';
import { chatApi } from './chatApi';
import { chatStore } from './chatStore';
import { registerChatHandlers } from './realtimeHandlers';

/**
 * Fills the chat for the signed-in user: conversations, their members, those members' presence
 * and the starred conversations.
 */
export async function loadChatForUser(userId: string): Promise<void> {
  const list = await chatActions.reloadConversations();
  if (list === null || authStore.getState().userId !== userId) return;
  const others = new Set<string>();
  for (const conversation of list) {
    for (const member of conversation.members) {
      if (member.user_id !== userId) others.add(member.user_id);
    }
  }
  const [presence, favorites] = await Promise.all([
    getBulkPresence([...others]),
    chatApi()
      .listFavorites()
      .catch(() => [] as string[]),
  ]);
  if (authStore.getState().userId !== userId) return;
  const state = chatStore.getState();
  for (const entry of presence) state.updatePresence(entry.user_id, entry.status);
  state.setFavorites(favorites);
}

/** The user whose chat the store holds. */
let filledFor: string | null = null;

/** Runs the chat while the workspace is mounted: its event handlers and the sign-in load. */
export function startChat(): () => void {
  const stopHandlers = registerChatHandlers(realtimeDispatcher, {
    store: chatStore,
    actions: chatActions,
    myId: () => authStore.getState().userId,
  });
  let following: string | null | undefined;
  const follow = (userId: string | null) => {
    if (userId === following) return;
    following = userId;
    if (filledFor !== userId) {
      // Another user: nothing of the previous one may show.
      chatStore.getState().reset();
      filledFor = userId;
    }
    if (userId !== null) void loadChatForUser(userId);
  };
  follow(authStore.getState().userId);
  const stopAuth = authStore.subscribe((state) => {
    follow(state.userId);
  });
  return () => {
    stopAuth();
    stopHandlers();
  };
}
