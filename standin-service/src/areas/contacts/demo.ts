import type { ServiceContext } from '../../core/context.ts';
import { groupMembers, groups } from './groups.ts';
import { contacts, items, platformContacts, type ListName } from './records.ts';

// amina's demo contacts: colleagues she added, address-book entries with their details, a group
// and two entries that are likely the same person.

interface DemoEntry {
  name: string;
  birthday?: string;
  notes?: string;
  favorite?: boolean;
  lists: Partial<Record<ListName, Array<Record<string, string>>>>;
}

const ENTRIES: DemoEntry[] = [
  {
    name: 'Grace Mollel',
    birthday: '1988-03-14',
    notes: 'Finance lead at Kilimo; prefers calls before 10:00.',
    favorite: true,
    lists: {
      phones: [
        { label: 'Mobile', phone_number: '+255 712 345 678' },
        { label: 'Work', phone_number: '+255 22 211 0450' },
      ],
      emails: [{ label: 'Work', email_address: 'grace.mollel@kilimo.example' }],
      organizations: [
        { organization: 'Kilimo Ltd', job_title: 'Finance Lead', department: 'Finance' },
      ],
      addresses: [
        {
          label: 'Work',
          street: '12 Samora Avenue',
          city: 'Dar es Salaam',
          state: '',
          postal_code: '11101',
          country: 'Tanzania',
        },
      ],
      urls: [{ label: 'Website', url: 'https://kilimo.example' }],
      social: [{ platform: 'LinkedIn', handle: 'grace-mollel' }],
    },
  },
  {
    name: 'Juma Hassan',
    lists: {
      phones: [{ label: 'Mobile', phone_number: '+255 754 900 321' }],
      emails: [{ label: 'Work', email_address: 'juma.hassan@bandari.example' }],
      organizations: [
        { organization: 'Bandari Clearing', job_title: 'Port Agent', department: '' },
      ],
      dates: [{ label: 'Anniversary', date_value: '2019-07-01' }],
    },
  },
  {
    name: 'Peter Otieno',
    lists: {
      phones: [{ label: 'Work', phone_number: '+255 722 100 200' }],
      emails: [{ label: 'Work', email_address: 'peter.otieno@safirihub.example' }],
      organizations: [
        { organization: 'SafiriHub', job_title: 'Account Manager', department: 'Sales' },
      ],
    },
  },
  {
    // The same person as above, typed in by hand from a business card.
    name: 'Otieno, Peter',
    lists: {
      phones: [{ label: 'Mobile', phone_number: '0722-100-200' }],
      emails: [{ label: 'Personal', email_address: 'p.otieno@mail.example' }],
    },
  },
  {
    name: 'Lucy Njeri',
    lists: {
      emails: [{ label: 'Work', email_address: 'lucy.njeri@ledgerly.example' }],
      organizations: [{ organization: 'Ledgerly', job_title: 'Audit Partner', department: '' }],
    },
  },
];

export function seedDemoContacts(ctx: ServiceContext, ownerId: string, colleagues: string[]): void {
  ctx.store.transaction(() => {
    const start = ctx.clock.now() - 40 * 24 * 60 * 60 * 1000;
    colleagues.forEach((userId, index) => {
      platformContacts(ctx).insert({
        id: `${ownerId}:${userId}`,
        owner_id: ownerId,
        user_id: userId,
        is_blocked: false,
        is_favorite: index === 0,
        added_at: new Date(start + index * 3_600_000).toISOString(),
      });
    });
    const ids = ENTRIES.map((entry, index) => {
      const at = new Date(start + (index + 10) * 3_600_000).toISOString();
      const contact = contacts(ctx).insert({
        id: ctx.store.newId(),
        owner_id: ownerId,
        display_name: entry.name,
        avatar_url: null,
        birthday: entry.birthday ?? null,
        notes: entry.notes ?? null,
        source: 'manual',
        external_id: null,
        is_favorite: entry.favorite ?? false,
        is_blocked: false,
        merged_into: null,
        created_at: at,
        updated_at: at,
      });
      for (const [list, values] of Object.entries(entry.lists)) {
        values.forEach((fields, position) =>
          items(ctx).insert({
            id: ctx.store.newId(),
            contact_id: contact.id,
            owner_id: ownerId,
            list: list as ListName,
            position,
            fields,
          }),
        );
      }
      return contact.id;
    });
    const group = groups(ctx).insert({
      id: ctx.store.newId(),
      owner_id: ownerId,
      name: 'Key suppliers',
      description: 'Partners we call every week',
      color: '#2196F3',
      created_at: new Date(start).toISOString(),
    });
    for (const contactId of [ids[0], ids[1], colleagues[0]]) {
      if (!contactId) continue;
      groupMembers(ctx).insert({
        id: `${group.id}:${contactId}`,
        group_id: group.id,
        owner_id: ownerId,
        contact_id: contactId,
        added_at: new Date(start).toISOString(),
      });
    }
  });
}
