import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { navigate } from '../../core/workspace/navigation';
import { createContactsStore } from './contactsStore';
import { followContactNavigation } from './navigation';
import { contactsScreen, resetContactsScreen } from './screenState';
import type { UnifiedContact } from './types';

const juma: UnifiedContact = { contact_id: 'k-1', display_name: 'Juma Ali', phone: '+255 700' };
const neema: UnifiedContact = {
  contact_id: null,
  user: { id: 'u-2', username: 'neema', display_name: 'Neema' },
};

const selected = () => contactsScreen.getState().selected;

let stop = (): void => undefined;
beforeEach(() => {
  resetContactsScreen();
  window.__velmora_nav_params = null;
});
afterEach(() => {
  stop();
});

describe('followContactNavigation', () => {
  it.each([
    ['its contact record', 'k-1', { contactId: 'k-1', name: 'Juma Ali' }],
    ['its Velmora user', 'u-2', { contactId: null, name: 'Neema' }],
  ])('opens a listed contact by %s and takes the parameters once', (_, id, expected) => {
    const store = createContactsStore();
    store.getState().setUnifiedContacts([juma, neema]);
    window.__velmora_nav_params = { contactId: id };
    stop = followContactNavigation(store);
    expect(selected()?.contactId).toBe(expected.contactId);
    expect(selected()?.user.display_name).toBe(expected.name);
    expect(window.__velmora_nav_params).toBeNull();
  });

  it('opens the contact when the load brings it, and gives up after a load without it', () => {
    const store = createContactsStore();
    window.__velmora_nav_params = { contactId: 'k-1' };
    stop = followContactNavigation(store);
    store.getState().setLoading(true);
    store.getState().setUnifiedContacts([juma]);
    expect(selected()?.contactId).toBe('k-1');

    resetContactsScreen();
    navigate('contacts', { contactId: 'k-404' });
    store.getState().setLoading(true);
    store.getState().setLoading(false);
    store.getState().setUnifiedContacts([juma, { contact_id: 'k-404', display_name: 'Late' }]);
    expect(selected()).toBeNull();
  });

  it('follows navigations while shown and ignores other tabs', () => {
    const store = createContactsStore();
    store.getState().setUnifiedContacts([juma, neema]);
    stop = followContactNavigation(store);
    navigate('mail', { contactId: 'k-1' });
    expect(selected()).toBeNull();
    navigate('contacts', { contactId: 'u-2' });
    expect(selected()?.user.id).toBe('u-2');
  });
});
