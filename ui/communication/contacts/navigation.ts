import type { Store } from '../../core/store/createStore';
import {
  NAVIGATE_EVENT,
  takeNavParams,
  type NavigateDetail,
} from '../../core/workspace/navigation';
import type { ContactsState } from './contactsStore';
import { selectionOf } from './listing';
import { selectContact } from './screenState';
import type { UnifiedContact } from './types';

/** The `contactId` of navigation parameters, when they carry one. */
export function contactIdOf(params: Record<string, unknown> | null | undefined): string | null {
  const id = params?.contactId;
  return typeof id === 'string' && id !== '' ? id : null;
}

/** The address-book entry an id names: its contact record first, else its Velmora user. */
export function entryWithId(unified: UnifiedContact[], id: string): UnifiedContact | undefined {
  return (
    unified.find((entry) => entry.contact_id === id) ??
    unified.find((entry) => entry.user?.id === id)
  );
}

/**
 * Shows the contact an id names: at once when the address book holds it, else when a load
 * brings it. Gives up after a load that finished without it. Answers the function that stops
 * waiting.
 */
export function openContactWhenListed(store: Store<ContactsState>, id: string): () => void {
  const tryOpen = (state: ContactsState): boolean => {
    const entry = entryWithId(state.unifiedContacts, id);
    if (entry !== undefined) selectContact(selectionOf(entry));
    return entry !== undefined;
  };
  if (tryOpen(store.getState())) return () => undefined;
  let sawLoad = store.getState().loading;
  const stop = store.subscribe((state) => {
    if (tryOpen(state)) {
      stop();
      return;
    }
    if (state.loading) sawLoad = true;
    else if (sawLoad) stop();
  });
  return stop;
}

/**
 * Opens the contact a navigation names: the one pending when the screen mounts, and any that
 * comes while it is shown. Answers the function that stops listening.
 */
export function followContactNavigation(store: Store<ContactsState>): () => void {
  let stopWaiting = (): void => undefined;
  const open = (id: string | null) => {
    if (id === null) return;
    stopWaiting();
    stopWaiting = openContactWhenListed(store, id);
  };
  open(contactIdOf(takeNavParams()));
  const onNavigate = (event: Event) => {
    const detail = (event as CustomEvent<Partial<NavigateDetail> | null>).detail;
    if (detail?.tab !== 'contacts') return;
    const id = contactIdOf(detail.params);
    if (id === null) return;
    takeNavParams();
    open(id);
  };
  window.addEventListener(NAVIGATE_EVENT, onNavigate);
  return () => {
    window.removeEventListener(NAVIGATE_EVENT, onNavigate);
    stopWaiting();
  };
}
