import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type {
  ContactDetails,
  ContactGroup,
  ContactUser,
  DuplicatePair,
  GoogleSyncStatus,
  GroupMember,
  PlatformContact,
  RecentMerge,
  SubList,
  UnifiedContact,
} from './types';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const isObject = (item: unknown): item is Record<string, unknown> =>
  typeof item === 'object' && item !== null && !Array.isArray(item);
const hasId = (item: unknown): boolean => isObject(item) && typeof item.id === 'string';
const hasUser = (item: unknown): boolean => isObject(item) && hasId(item.user);
const isPair = (item: unknown): boolean =>
  hasId(item) &&
  isObject(item) &&
  hasId(item.contact_a) &&
  hasId(item.contact_b) &&
  typeof item.score === 'number';
const isSyncStatus = (item: unknown): boolean =>
  isObject(item) && typeof item.account_id === 'string';

/** The body of a group: the description only when it says something. */
export interface GroupFields {
  name: string;
  description: string;
  color: string;
}

const groupBody = ({ name, description, color }: GroupFields) =>
  json({ name, ...(description.trim() === '' ? {} : { description }), color });

/** The body of PUT edit: blank birthday or notes are left out. */
export interface BasicFields {
  display_name: string;
  birthday: string;
  notes: string;
}

const basicBody = ({ display_name, birthday, notes }: BasicFields) =>
  json({
    display_name,
    ...(birthday.trim() === '' ? {} : { birthday }),
    ...(notes.trim() === '' ? {} : { notes }),
  });

/** A search answer: a user, with whatever else the service says about them. */
export interface FoundContact {
  user: ContactUser;
}

/** The Contacts screen's calls to the main API, through the window's REST client. */
export function contactsApi(client: RestClient = windowApi) {
  const contact = (contactId: string) => `/contacts/${segment(contactId)}`;
  const group = (groupId: string) => `/contacts/groups/${segment(groupId)}`;
  const post = (path: string, body?: string) =>
    client.request(path, body === undefined ? { method: 'POST' } : { method: 'POST', body });

  return {
    listContacts: () => client.requestList<PlatformContact>('/contacts', {}, hasUser),
    addContact: (userId: string) => post('/contacts', json({ user_id: userId })),
    removeContact: (userId: string) =>
      client.request(`/contacts/${segment(userId)}`, { method: 'DELETE' }),
    blockContact: (userId: string) => post(`/contacts/${segment(userId)}/block`),
    unblockContact: (userId: string) => post(`/contacts/${segment(userId)}/unblock`),
    favoriteContact: (userId: string) => post(`/contacts/${segment(userId)}/favorite`),
    unfavoriteContact: (userId: string) => post(`/contacts/${segment(userId)}/unfavorite`),
    searchContacts: (text: string) =>
      client.requestList<FoundContact>(
        `/contacts/search?q=${encodeURIComponent(text)}`,
        {},
        hasUser,
      ),
    listAllContacts: () => client.requestList<UnifiedContact>('/contacts/all'),
    listAddressBook: () => client.requestList<Record<string, unknown>>('/contacts/address-book'),

    getContactDetails: async (contactId: string): Promise<ContactDetails> => {
      const answer = await client.request(`${contact(contactId)}/details`);
      if (!hasId(answer)) throw new Error('Failed to load contact');
      return answer as ContactDetails;
    },
    updateContact: (contactId: string, fields: BasicFields) =>
      client.request(`${contact(contactId)}/edit`, { method: 'PUT', body: basicBody(fields) }),
    /** Adds a sub-record; answers the service's record (with its id) when it sends one. */
    addSubRecord: (contactId: string, list: SubList, fields: Record<string, unknown>) =>
      client.request(`${contact(contactId)}/${list}`, {
        method: 'POST',
        body: json(fields),
      }),
    updateSubRecord: (
      contactId: string,
      list: SubList,
      itemId: string,
      fields: Record<string, unknown>,
    ) =>
      client.request(`${contact(contactId)}/${list}/${segment(itemId)}`, {
        method: 'PUT',
        body: json(fields),
      }),
    deleteSubRecord: (contactId: string, list: SubList, itemId: string) =>
      client.request(`${contact(contactId)}/${list}/${segment(itemId)}`, { method: 'DELETE' }),
    getContactGroups: (contactId: string) =>
      client.requestList<ContactGroup>(`${contact(contactId)}/groups`, {}, hasId),

    listContactGroups: () => client.requestList<ContactGroup>('/contacts/groups', {}, hasId),
    createContactGroup: (fields: GroupFields) => post('/contacts/groups', groupBody(fields)),
    updateContactGroup: (groupId: string, fields: GroupFields) =>
      client.request(group(groupId), { method: 'PUT', body: groupBody(fields) }),
    deleteContactGroup: (groupId: string) => client.request(group(groupId), { method: 'DELETE' }),
    listGroupMembers: (groupId: string) =>
      client.requestList<GroupMember>(`${group(groupId)}/members`),
    addGroupMembers: (groupId: string, contactIds: string[]) =>
      post(`${group(groupId)}/members`, json({ contact_ids: contactIds })),
    removeGroupMember: (groupId: string, contactId: string) =>
      client.request(`${group(groupId)}/members/${segment(contactId)}`, { method: 'DELETE' }),

    scanDuplicates: () => post('/contacts/duplicates/scan'),
    getDuplicatesCount: async (): Promise<number> => {
      const answer = await client.request('/contacts/duplicates/count');
      const count = isObject(answer) ? answer.count : undefined;
      return typeof count === 'number' && Number.isFinite(count) ? count : 0;
    },
    listDuplicates: () => client.requestList<DuplicatePair>('/contacts/duplicates', {}, isPair),
    mergeDuplicate: (pairId: string, primaryContactId: string) =>
      post(
        `/contacts/duplicates/${segment(pairId)}/merge`,
        json({ primary_contact_id: primaryContactId }),
      ),
    dismissDuplicate: (pairId: string) => post(`/contacts/duplicates/${segment(pairId)}/dismiss`),
    autoMergeAll: () => post('/contacts/duplicates/auto-merge'),
    listRecentMerges: () => client.requestList<RecentMerge>('/contacts/merges/recent', {}, hasId),
    undoMerge: (mergeId: string) => post(`/contacts/merges/${segment(mergeId)}/undo`),

    triggerGoogleContactsSync: (accountId: string) =>
      post('/contacts/google/sync', json({ account_id: accountId })),
    getGoogleContactsSyncStatus: () =>
      client.requestList<GoogleSyncStatus>('/contacts/google/status', {}, isSyncStatus),
  };
}

export type ContactsApi = ReturnType<typeof contactsApi>;
