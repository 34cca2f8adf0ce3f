import { useEffect, useMemo, useState } from 'react';
import { useStoreValue } from '../../core/store/createStore';
import { contactsApi } from './contactsApi';
import { contactUsers, contactsStore } from './contactsStore';
import type { ContactUser } from './types';

export interface ContactUsers {
  loading: boolean;
  /** The people of the platform contacts that are not blocked. */
  users: ContactUser[];
}

/**
 * The contacts store's people, for pickers elsewhere. When the store is still empty (the Contacts
 * screen has not been opened) it reads GET /contacts into the store itself.
 */
export function useContactUsers(): ContactUsers {
  const contacts = useStoreValue(contactsStore, (state) => state.contacts);
  const [loading, setLoading] = useState(() => contactsStore.getState().contacts.length === 0);

  useEffect(() => {
    if (!loading) return;
    let live = true;
    contactsApi()
      .listContacts()
      .then(
        (list) => {
          if (contactsStore.getState().contacts.length === 0) {
            contactsStore.getState().setContacts(list);
          }
        },
        (error: unknown) => {
          console.debug('[Contacts] Contacts not loaded:', error);
        },
      )
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [loading]);

  const users = useMemo(() => contactUsers(contacts), [contacts]);
  return { loading, users };
}
