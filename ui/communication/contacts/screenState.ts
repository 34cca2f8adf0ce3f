import { createStore } from '../../core/store/createStore';
import type { ContactGroup, SelectedContact } from './types';

/** What the Contacts screens share beside the contacts themselves. */
export interface ContactsScreenState {
  selected: SelectedContact | null;
  /** The duplicates panel replaces the details pane while open. */
  duplicatesOpen: boolean;
  groups: ContactGroup[];
  /** The group the list is restricted to; null for all contacts. */
  groupId: string | null;
  /** Keys (contact id, else user id) of the chosen group's members. */
  groupMembers: ReadonlySet<string> | null;
  duplicateCount: number;
  /** Sum of `total_synced` over the Google accounts; null until a status is known. */
  syncedTotal: number | null;
  /** Bumped to ask the details pane to load the selected contact's details again. */
  detailsVersion: number;
}

const initialState = (): ContactsScreenState => ({
  selected: null,
  duplicatesOpen: false,
  groups: [],
  groupId: null,
  groupMembers: null,
  duplicateCount: 0,
  syncedTotal: null,
  detailsVersion: 0,
});

export const contactsScreen = createStore<ContactsScreenState>(initialState);

/** Forgets everything the screens held for the previous user. */
export function resetContactsScreen(): void {
  contactsScreen.setState(initialState());
}

export function selectContact(selected: SelectedContact | null): void {
  contactsScreen.setState({ selected, duplicatesOpen: false });
}

export function openDuplicates(open: boolean): void {
  contactsScreen.setState({ duplicatesOpen: open });
}
