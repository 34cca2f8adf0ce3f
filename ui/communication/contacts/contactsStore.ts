import { createStore, type Store } from '../../core/store/createStore';
import type { ContactUser, PlatformContact, UnifiedContact } from './types';

export interface ContactsState {
  /** The Velmora users the signed-in user added. */
  contacts: PlatformContact[];
  /** Everyone in the address book: platform contacts and synced entries. */
  unifiedContacts: UnifiedContact[];
  loading: boolean;

  setContacts: (list: PlatformContact[]) => void;
  setUnifiedContacts: (list: UnifiedContact[]) => void;
  setLoading: (loading: boolean) => void;
  addContact: (contact: PlatformContact) => void;
  /** Drops the user from both lists. */
  removeContact: (userId: string) => void;
  /** Merges fields into that user's platform contact. */
  updateContact: (userId: string, fields: Partial<Omit<PlatformContact, 'user'>>) => void;
  reset: () => void;
}

export function createContactsStore(): Store<ContactsState> {
  return createStore<ContactsState>((set) => ({
    contacts: [],
    unifiedContacts: [],
    loading: false,

    setContacts: (list) => {
      set({ contacts: list });
    },
    setUnifiedContacts: (list) => {
      set({ unifiedContacts: list });
    },
    setLoading: (loading) => {
      set({ loading });
    },
    addContact: (contact) => {
      set((state) => ({ contacts: [...state.contacts, contact] }));
    },
    removeContact: (userId) => {
      set((state) => ({
        contacts: state.contacts.filter((entry) => entry.user.id !== userId),
        unifiedContacts: state.unifiedContacts.filter((entry) => entry.user?.id !== userId),
      }));
    },
    updateContact: (userId, fields) => {
      set((state) => ({
        contacts: state.contacts.map((entry) =>
          entry.user.id === userId ? { ...entry, ...fields, user: entry.user } : entry,
        ),
      }));
    },
    reset: () => {
      set({ contacts: [], unifiedContacts: [], loading: false });
    },
  }));
}

/** The window's contacts. */
export const contactsStore = createContactsStore();

/** The people of the platform contacts that are not blocked: whom calls can be placed to. */
export function contactUsers(contacts: PlatformContact[]): ContactUser[] {
  return contacts.flatMap((entry) =>
    entry.is_blocked === true || typeof entry.user.id !== 'string' ? [] : [entry.user],
  );
}
