import type { ServiceContext } from '../../core/context.ts';
import type { SearchCollection, SearchDocument } from '../../core/search.ts';
import { USERS, userRecords } from '../../core/users.ts';
import { groupMembers, groups } from './groups.ts';
import { contacts, items, type ItemRecord } from './records.ts';

// The "contacts" search collection: the caller's own address-book entries (merged ones left
// out), whatever organisation the search runs in.

const fieldsOf = (list: ItemRecord[], name: string): string[] =>
  list.map((item) => item.fields[name] ?? '').filter(Boolean);

function documents(ctx: ServiceContext, ownerId: string): SearchDocument[] {
  const byContact = new Map<string, ItemRecord[]>();
  for (const item of items(ctx).where({ owner_id: ownerId }, { orderBy: ['list', 'position'] })) {
    byContact.set(item.contact_id, [...(byContact.get(item.contact_id) ?? []), item]);
  }
  const ownGroups = groups(ctx).where({ owner_id: ownerId });
  const groupNames = new Map<string, string[]>();
  for (const group of ownGroups) {
    for (const member of groupMembers(ctx).where({ group_id: group.id })) {
      groupNames.set(member.contact_id, [...(groupNames.get(member.contact_id) ?? []), group.name]);
    }
  }
  const users = userRecords(ctx.store);
  return contacts(ctx)
    .where({ owner_id: ownerId, merged_into: null })
    .map((contact) => {
      const own = byContact.get(contact.id) ?? [];
      const phones = fieldsOf(
        own.filter((item) => item.list === 'phones'),
        'phone_number',
      );
      const emails = fieldsOf(
        own.filter((item) => item.list === 'emails'),
        'email_address',
      );
      const jobs = own.filter((item) => item.list === 'organizations');
      const organizations = fieldsOf(jobs, 'organization');
      const jobTitles = fieldsOf(jobs, 'job_title');
      const inGroups = groupNames.get(contact.id) ?? [];
      return {
        id: contact.id,
        document: {
          id: contact.id,
          display_name: contact.display_name,
          phone: phones[0] ?? null,
          email: emails[0] ?? null,
          organizations,
          job_titles: jobTitles,
          group_names: inGroups,
          // Someone with an account here: one of the addresses belongs to a user.
          is_matched: emails.some((email) => users.first({ email }) !== undefined),
        },
        text: {
          display_name: contact.display_name,
          phone: phones.join(', '),
          email: emails.join(', '),
          organizations: organizations.join(', '),
          job_titles: jobTitles.join(', '),
          group_names: inGroups.join(', '),
          notes: contact.notes ?? '',
        },
      };
    });
}

export const contactSearch: SearchCollection = {
  name: 'contacts',
  sources: ['contacts', 'contact_items', 'contact_groups', 'contact_group_members', USERS],
  fields: ['display_name', 'phone', 'email', 'organizations', 'job_titles', 'group_names', 'notes'],
  scope: (_orgId, userId) => userId,
  documents: (ctx, _orgId, userId) => documents(ctx, userId),
};
