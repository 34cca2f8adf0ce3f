import {
  contactsApi,
  entryKey,
  memberKey,
  type ContactGroup,
  type UnifiedContact,
} from '../../communication/contacts';
import { phoneDigits } from './recipients';

// The phone numbers of a contact group: its member entries name contacts, whose phones come from
// the merged address book (read once per compose session).

export interface GroupSource {
  listContactGroups: () => Promise<ContactGroup[]>;
  listGroupMembers: (
    groupId: string,
  ) => Promise<{ contact_id?: string | null; id?: string | null }[]>;
  listAllContacts: () => Promise<UnifiedContact[]>;
}

export function createGroupNumbers(source: GroupSource = contactsApi()) {
  let book: Promise<Map<string, string>> | null = null;
  const phones = () => {
    book ??= source.listAllContacts().then(
      (entries) =>
        new Map(
          entries.flatMap((entry) => {
            const key = entryKey(entry);
            const digits = phoneDigits(entry.phone);
            return key === '' || digits === null ? [] : [[key, digits] as [string, string]];
          }),
        ),
    );
    book.catch(() => {
      book = null;
    });
    return book;
  };
  return {
    listGroups: () => source.listContactGroups(),
    /** The group's members' numbers, digits only, members without a phone left out. */
    async numbersOf(groupId: string): Promise<string[]> {
      const [members, byContact] = await Promise.all([source.listGroupMembers(groupId), phones()]);
      return members.flatMap((member) => {
        const digits = byContact.get(memberKey(member));
        return digits === undefined ? [] : [digits];
      });
    },
  };
}

export type GroupNumbers = ReturnType<typeof createGroupNumbers>;
