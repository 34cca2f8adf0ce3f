import { useEffect, useState } from 'react';
import type { ChatUser } from '../../chat/types';
import { callsApi } from '../callsApi';

export interface ContactUsers {
  loading: boolean;
  users: ChatUser[];
}

/** The address book's people (not the blocked ones); none when the service has no address book. */
export function useContactUsers(): ContactUsers {
  const [state, setState] = useState<ContactUsers>({ loading: true, users: [] });
  useEffect(() => {
    let live = true;
    callsApi()
      .listContacts()
      .then(
        (contacts) => {
          const users = contacts.flatMap((contact) =>
            contact.user && typeof contact.user.id === 'string' && contact.is_blocked !== true
              ? [contact.user]
              : [],
          );
          if (live) setState({ loading: false, users });
        },
        (error: unknown) => {
          console.debug('[Calls] Contacts not loaded:', error);
          if (live) setState({ loading: false, users: [] });
        },
      );
    return () => {
      live = false;
    };
  }, []);
  return state;
}
