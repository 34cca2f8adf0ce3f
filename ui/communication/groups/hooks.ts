import { useEffect, useMemo, useState } from 'react';
import { authStore } from '../../core/auth/authStore';
import { useStoreValue } from '../../core/store/createStore';
import { chatApi } from '../chat/chatApi';
import { chatStore } from '../chat/chatStore';
import type { ChatUser, Conversation } from '../chat/types';
import { groups } from './groupChanges';
import type { MemberContext } from './members';

/** Search waits this long after the last keystroke. */
export const SEARCH_DELAY_MS = 300;

export const useMyId = (): string | null => useStoreValue(authStore, (state) => state.userId);

export const useConversation = (conversationId: string): Conversation | undefined =>
  useStoreValue(chatStore, (state) =>
    state.conversations.find((conversation) => conversation.id === conversationId),
  );

/** The cached users, the presence map and the signed-in user. */
export function useMemberContext(): MemberContext {
  const users = useStoreValue(chatStore, (state) => state.users);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const myId = useMyId();
  return useMemo(() => ({ users, presence, myId }), [users, presence, myId]);
}

/** The signed-in user's record; loaded and cached once when the chat does not hold it. */
export function useMyRecord(): ChatUser | undefined {
  const myId = useMyId();
  const mine = useStoreValue(chatStore, (state) => (myId === null ? undefined : state.users[myId]));
  const missing = myId !== null && mine === undefined;
  useEffect(() => {
    if (!missing) return;
    groups.getMe().then(
      (record) => {
        if (record.id === authStore.getState().userId) chatStore.getState().cacheUsers([record]);
      },
      (error: unknown) => {
        console.warn('Could not load your profile:', error);
      },
    );
  }, [missing]);
  return mine;
}

export type UserSearch =
  { status: 'idle'; users: [] } | { status: 'searching' | 'done' | 'failed'; users: ChatUser[] };

interface Answer {
  query: string;
  users: ChatUser[];
  failed: boolean;
}

/**
 * Users whose names match the typed text, asked for once typing pauses; the signed-in user is
 * never among them. While a new answer is on its way the previous one stays.
 */
export function useUserSearch(text: string): UserSearch {
  const query = text.trim();
  const [answer, setAnswer] = useState<Answer | null>(null);

  useEffect(() => {
    if (query === '') return;
    let current = true;
    const timer = setTimeout(() => {
      chatApi()
        .searchUsers(query)
        .then(
          (users) => {
            const me = authStore.getState().userId;
            if (current)
              setAnswer({ query, users: users.filter((user) => user.id !== me), failed: false });
          },
          (error: unknown) => {
            console.warn('User search failed:', error);
            if (current) setAnswer({ query, users: [], failed: true });
          },
        );
    }, SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [query]);

  if (query === '') return { status: 'idle', users: [] };
  if (answer === null) return { status: 'searching', users: [] };
  if (answer.query !== query) return { status: 'searching', users: answer.users };
  return { status: answer.failed ? 'failed' : 'done', users: answer.users };
}
