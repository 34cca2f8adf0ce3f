import { useEffect, useState } from 'react';
import type { ChatUser } from '../../chat/types';
import { callsApi } from '../callsApi';

/** Search waits this long after the last keystroke. */
export const SEARCH_DELAY_MS = 300;

/** The service's users matching the typed text, asked for once typing pauses. */
export function useFoundUsers(text: string): ChatUser[] {
  const query = text.trim();
  const [found, setFound] = useState<{ query: string; users: ChatUser[] }>({
    query: '',
    users: [],
  });
  useEffect(() => {
    if (query === '') return;
    let live = true;
    const timer = setTimeout(() => {
      callsApi()
        .searchUsers(query)
        .then(
          (users) => {
            if (live) setFound({ query, users });
          },
          (error: unknown) => {
            console.warn('[Calls] User search failed:', error);
            if (live) setFound({ query, users: [] });
          },
        );
    }, SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [query]);
  return query !== '' && found.query === query ? found.users : [];
}
