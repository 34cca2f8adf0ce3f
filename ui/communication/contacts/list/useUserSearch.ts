import { useEffect, useState } from 'react';
import { contactsApi, type FoundContact } from '../contactsApi';

export const USER_SEARCH_DELAY_MS = 300;

export interface UserSearch {
  found: FoundContact[];
  /** True from the keystroke until the answer for the current text is in. */
  searching: boolean;
}

/** Asks the service for users 300 ms after the text last changed; blank text asks nothing. */
export function useUserSearch(text: string): UserSearch {
  const query = text.trim();
  const [answer, setAnswer] = useState<{ query: string; found: FoundContact[] }>({
    query: '',
    found: [],
  });

  useEffect(() => {
    if (query === '') return;
    let live = true;
    const timer = setTimeout(() => {
      contactsApi()
        .searchContacts(query)
        .then(
          (found) => {
            if (live) setAnswer({ query, found });
          },
          (error: unknown) => {
            console.error('[Contacts] User search failed:', error);
            if (live) setAnswer({ query, found: [] });
          },
        );
    }, USER_SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [query]);

  if (query === '') return { found: [], searching: false };
  return answer.query === query
    ? { found: answer.found, searching: false }
    : { found: [], searching: true };
}
