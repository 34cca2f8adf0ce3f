import { contactsApi, type ContactsApi } from '../contactsApi';
import { chooseGroup, loadGroups } from '../loading';
import { contactsScreen } from '../screenState';

/**
 * Removes members from a group all at once, waits for every call whatever its outcome, then reads
 * the groups and the group's members again. Answers the keys whose removal failed.
 */
export async function removeMembers(
  groupId: string,
  keys: string[],
  api: ContactsApi = contactsApi(),
): Promise<string[]> {
  const outcomes = await Promise.allSettled(keys.map((key) => api.removeGroupMember(groupId, key)));
  const failed = keys.filter((_, index) => outcomes[index]?.status === 'rejected');
  for (const outcome of outcomes) {
    if (outcome.status === 'rejected') {
      console.error('Failed to remove group member:', outcome.reason);
    }
  }
  await loadGroups(api);
  if (contactsScreen.getState().groupId === groupId) await chooseGroup(groupId, api);
  return failed;
}
