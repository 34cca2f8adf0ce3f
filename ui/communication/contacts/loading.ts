import { contactsApi, type ContactsApi } from './contactsApi';
import { contactsStore } from './contactsStore';
import { contactsScreen } from './screenState';
import type { GroupMember } from './types';

const empty = <T>(error: unknown): T[] => {
  console.debug('[Contacts] list not loaded:', error);
  return [];
};

/** GET /contacts and GET /contacts/all side by side; a failing one counts as empty. */
export async function loadContacts(api: ContactsApi = contactsApi()): Promise<void> {
  const store = contactsStore.getState();
  store.setLoading(true);
  try {
    const [platform, unified] = await Promise.allSettled([
      api.listContacts(),
      api.listAllContacts(),
    ]);
    if (platform.status === 'rejected' && unified.status === 'rejected') {
      console.error('Failed to fetch contacts:', platform.reason);
    }
    store.setContacts(platform.status === 'fulfilled' ? platform.value : empty(platform.reason));
    store.setUnifiedContacts(
      unified.status === 'fulfilled' ? unified.value : empty(unified.reason),
    );
  } finally {
    contactsStore.getState().setLoading(false);
  }
}

export async function loadGroups(api: ContactsApi = contactsApi()): Promise<void> {
  try {
    const groups = await api.listContactGroups();
    const { groupId } = contactsScreen.getState();
    const stillThere = groupId === null || groups.some((group) => group.id === groupId);
    contactsScreen.setState(
      stillThere ? { groups } : { groups, groupId: null, groupMembers: null },
    );
  } catch (error) {
    console.error('Failed to load contact groups:', error);
  }
}

export const memberKey = (member: GroupMember): string => member.contact_id || member.id || '';

/** Restricts the list to a group's members (null for all contacts). */
export async function chooseGroup(
  groupId: string | null,
  api: ContactsApi = contactsApi(),
): Promise<void> {
  contactsScreen.setState({ groupId, groupMembers: groupId === null ? null : new Set() });
  if (groupId === null) return;
  try {
    const members = await api.listGroupMembers(groupId);
    if (contactsScreen.getState().groupId !== groupId) return;
    contactsScreen.setState({
      groupMembers: new Set(members.map(memberKey).filter((key) => key !== '')),
    });
  } catch (error) {
    console.error('Failed to load group members:', error);
  }
}

export async function loadDuplicateCount(api: ContactsApi = contactsApi()): Promise<void> {
  try {
    contactsScreen.setState({ duplicateCount: await api.getDuplicatesCount() });
  } catch (error) {
    console.error('Failed to load duplicate count:', error);
  }
}

/** Reads the Google sync status; answers it (empty when unknown). */
export async function loadSyncStatus(api: ContactsApi = contactsApi()) {
  try {
    const accounts = await api.getGoogleContactsSyncStatus();
    if (accounts.length > 0) {
      const total = accounts.reduce((sum, account) => sum + (account.total_synced ?? 0), 0);
      contactsScreen.setState({ syncedTotal: total });
    }
    return accounts;
  } catch (error) {
    console.error('Failed to load Google sync status:', error);
    return [];
  }
}

/** Everything the Contacts screen shows when it opens. */
export function loadContactsScreen(api: ContactsApi = contactsApi()): void {
  void loadContacts(api);
  void loadGroups(api);
  void loadDuplicateCount(api);
  void loadSyncStatus(api);
  const { groupId } = contactsScreen.getState();
  if (groupId !== null) void chooseGroup(groupId, api);
}

export const SYNC_WAIT_MS = 5000;

/**
 * Syncs the first connected Google account, waits for the service to work, then shows that
 * account's total and reloads the contacts. Nothing happens without an account.
 */
export async function syncGoogleContacts(
  api: ContactsApi = contactsApi(),
  wait: (ms: number) => Promise<void> = (ms) =>
    new Promise((resolve) => {
      setTimeout(resolve, ms);
    }),
): Promise<void> {
  const accounts = await api.getGoogleContactsSyncStatus();
  const first = accounts[0];
  if (first === undefined) return;
  await api.triggerGoogleContactsSync(first.account_id);
  await wait(SYNC_WAIT_MS);
  const after = await api.getGoogleContactsSyncStatus();
  const again = after.find((account) => account.account_id === first.account_id) ?? after[0];
  if (again !== undefined) contactsScreen.setState({ syncedTotal: again.total_synced ?? 0 });
  // Synced entries live in the unified list, so both lists are read again.
  await loadContacts(api);
}
