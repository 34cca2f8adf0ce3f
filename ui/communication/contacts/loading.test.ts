import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { ContactsApi } from './contactsApi';
import { contactsStore } from './contactsStore';
import { loadContacts, syncGoogleContacts } from './loading';
import { contactsScreen } from './screenState';

function fakeApi(parts: Partial<ContactsApi>): ContactsApi {
  return {
    listContacts: vi.fn(() => Promise.resolve([])),
    listAllContacts: vi.fn(() => Promise.resolve([])),
    ...parts,
  } as unknown as ContactsApi;
}

beforeEach(() => {
  contactsStore.getState().reset();
  contactsScreen.setState({ syncedTotal: null });
});

describe('loading and syncing contacts', () => {
  it('counts a failing half of the load as empty and keeps the other', async () => {
    await loadContacts(
      fakeApi({
        listContacts: () => Promise.reject(new Error('HTTP 500')),
        listAllContacts: () => Promise.resolve([{ contact_id: 'k1', display_name: 'A' }]),
      }),
    );
    expect(contactsStore.getState()).toMatchObject({
      contacts: [],
      unifiedContacts: [{ contact_id: 'k1' }],
      loading: false,
    });
  });

  it('syncs only the first Google account, then shows its total and reloads', async () => {
    const accounts = [
      { account_id: 'g-1', total_synced: 10 },
      { account_id: 'g-2', total_synced: 5 },
    ];
    const status = vi
      .fn()
      .mockResolvedValueOnce(accounts)
      .mockResolvedValueOnce([{ ...accounts[0], total_synced: 42 }, accounts[1]]);
    const trigger = vi.fn(() => Promise.resolve({}));
    const listAll = vi.fn(() => Promise.resolve([]));
    const wait = vi.fn(() => Promise.resolve());
    await syncGoogleContacts(
      fakeApi({
        getGoogleContactsSyncStatus: status,
        triggerGoogleContactsSync: trigger,
        listAllContacts: listAll,
      }),
      wait,
    );
    expect(trigger.mock.calls).toEqual([['g-1']]);
    expect(wait).toHaveBeenCalledWith(5000);
    expect(contactsScreen.getState().syncedTotal).toBe(42);
    expect(listAll).toHaveBeenCalledOnce();
  });

  it('does nothing without a connected account', async () => {
    const trigger = vi.fn();
    await syncGoogleContacts(
      fakeApi({
        getGoogleContactsSyncStatus: () => Promise.resolve([]),
        triggerGoogleContactsSync: trigger,
      }),
      () => Promise.resolve(),
    );
    expect(trigger).not.toHaveBeenCalled();
  });
});
