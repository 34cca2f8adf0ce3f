import { describe, expect, it } from 'vitest';
import { authStore } from '../../core/auth/authStore';
import { contactsStore } from './contactsStore';
import { contactsScreen } from './screenState';
import { startContacts } from './session';

const fill = () => {
  contactsStore.getState().setContacts([{ user: { id: 'x' } }]);
  contactsScreen.setState({ selected: { user: { id: 'x' }, contactId: null }, groupId: 'g' });
};

describe('contacts per signed-in user', () => {
  it('keeps the contacts for the same user and forgets them for another, even across mounts', () => {
    authStore.setState({ userId: 'amina' });
    let stop = startContacts();
    fill();
    stop();
    stop = startContacts();
    expect(contactsStore.getState().contacts).toHaveLength(1);
    stop();

    authStore.setState({ userId: 'baraka' });
    stop = startContacts();
    expect(contactsStore.getState().contacts).toEqual([]);
    expect(contactsScreen.getState().selected).toBeNull();
    fill();
    authStore.setState({ userId: null });
    expect(contactsStore.getState().contacts).toEqual([]);
    expect(contactsScreen.getState().groupId).toBeNull();
    stop();
  });
});
