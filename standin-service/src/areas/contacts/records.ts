import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';

// Each user's contacts: other users they added (platform contacts) and address-book entries
// with their lists of phones, e-mails, addresses and the rest.

export interface PlatformContactRecord {
  /** owner id + ":" + user id */
  id: string;
  owner_id: string;
  user_id: string;
  is_blocked: boolean;
  is_favorite: boolean;
  added_at: string;
}

export interface ContactRecord {
  id: string;
  owner_id: string;
  display_name: string;
  avatar_url: string | null;
  birthday: string | null;
  notes: string | null;
  /** The address book it came from: "manual", "google", ... */
  source: string;
  /** Identifies an entry of an outside address book, so a second sync updates it. */
  external_id: string | null;
  is_favorite: boolean;
  is_blocked: boolean;
  /** Set when merged into another contact: it is hidden until the merge is undone. */
  merged_into: string | null;
  created_at: string;
  updated_at: string;
}

export const LISTS = [
  'phones',
  'emails',
  'addresses',
  'organizations',
  'dates',
  'urls',
  'social',
] as const;
export type ListName = (typeof LISTS)[number];

export interface ItemRecord {
  id: string;
  contact_id: string;
  owner_id: string;
  list: ListName;
  /** Order within its list; the first phone and e-mail are the primary ones. */
  position: number;
  fields: Record<string, string>;
}

export const MAX_ITEMS_PER_LIST = 1000;

const DATE = /^\d{4}-\d{2}-\d{2}$/;
const PHONE = /^\+?[0-9 ()./-]{3,40}$/;
const label = (labels: readonly string[]) =>
  z
    .string()
    .trim()
    .max(50)
    .default(labels[0] ?? '');
const optional = (max: number) =>
  z.string().trim().max(max, `must be at most ${max} characters long`).default('');
const date = () =>
  z
    .string()
    .trim()
    .regex(DATE, 'must be a date such as 1990-04-21')
    .refine((value) => !Number.isNaN(Date.parse(value)), 'must be a real date');

/** The fields of each list's sub-records; the first listed field is the one that must not be blank. */
export const ITEM_SCHEMAS: Record<ListName, z.ZodType<Record<string, string>>> = {
  phones: z.object({
    label: label(['Mobile', 'Work', 'Home', 'Other']),
    phone_number: z.string().trim().regex(PHONE, 'must be a phone number such as +255 712 345 678'),
  }),
  emails: z.object({
    label: label(['Personal', 'Work', 'Other']),
    email_address: field.email(),
  }),
  addresses: z
    .object({
      label: label(['Home', 'Work', 'Other']),
      street: optional(300),
      city: optional(100),
      state: optional(100),
      postal_code: optional(20),
      country: optional(100),
    })
    .refine((value) => value.street || value.city || value.country, {
      message: 'must not be empty: give a street, a city or a country',
      path: ['street'],
    }),
  organizations: z.object({
    organization: field.text(200),
    job_title: optional(200),
    department: optional(200),
  }),
  dates: z.object({ label: label(['Birthday', 'Anniversary', 'Other']), date_value: date() }),
  urls: z.object({ label: label(['Website', 'Blog', 'Other']), url: field.httpUrl() }),
  social: z.object({
    platform: field.oneOf(['Twitter', 'LinkedIn', 'GitHub', 'Instagram', 'Facebook', 'Other']),
    handle: field.text(200),
  }),
};

export const platformContacts = (ctx: ServiceContext) =>
  ctx.store.collection<PlatformContactRecord>('platform_contacts', {
    indexes: [['owner_id', 'added_at']],
  });
export const contacts = (ctx: ServiceContext) =>
  ctx.store.collection<ContactRecord>('contacts', {
    indexes: [
      ['owner_id', 'merged_into'],
      ['owner_id', 'external_id'],
    ],
  });
export const items = (ctx: ServiceContext) =>
  ctx.store.collection<ItemRecord>('contact_items', {
    indexes: [['contact_id', 'list', 'position'], ['owner_id']],
  });

/** One of the caller's visible contacts (not merged away), else 404. */
export function ownContact(ctx: ServiceContext, ownerId: string, contactId: string): ContactRecord {
  const contact = contacts(ctx).get(contactId);
  if (!contact || contact.owner_id !== ownerId || contact.merged_into !== null) {
    throw notFound('No contact of yours has this id.');
  }
  return contact;
}

export function itemsOf(ctx: ServiceContext, contactId: string, list?: ListName): ItemRecord[] {
  return items(ctx).where(
    { contact_id: contactId, ...(list ? { list } : {}) },
    { orderBy: ['list', 'position'] },
  );
}

export function itemView(item: ItemRecord, index: number) {
  const primary = item.list === 'phones' || item.list === 'emails';
  return { id: item.id, ...item.fields, ...(primary ? { is_primary: index === 0 } : {}) };
}

export function detailsView(ctx: ServiceContext, contact: ContactRecord) {
  const all = itemsOf(ctx, contact.id);
  const lists = Object.fromEntries(
    LISTS.map((list) => [
      list,
      all.filter((item) => item.list === list).map((item, index) => itemView(item, index)),
    ]),
  );
  return {
    id: contact.id,
    display_name: contact.display_name,
    avatar_url: contact.avatar_url,
    birthday: contact.birthday,
    notes: contact.notes,
    ...lists,
  };
}

/** The value that makes two sub-records of a list the same (for merging without repeats). */
export function itemKey(item: Pick<ItemRecord, 'list' | 'fields'>): string {
  const f = item.fields;
  switch (item.list) {
    case 'phones':
      return normalisePhone(f.phone_number ?? '');
    case 'emails':
      return (f.email_address ?? '').toLowerCase();
    case 'addresses':
      return [f.street, f.city, f.country]
        .map((part) => (part ?? '').toLowerCase().trim())
        .join('|');
    case 'organizations':
      return (f.organization ?? '').toLowerCase().trim();
    case 'dates':
      return `${f.label ?? ''}|${f.date_value ?? ''}`;
    case 'urls':
      return (f.url ?? '').toLowerCase().replace(/\/+$/, '');
    case 'social':
      return `${f.platform ?? ''}|${(f.handle ?? '').toLowerCase().replace(/^@/, '')}`;
  }
}

/** Digits only, the last nine: "+255 712 345 678" and "0712-345-678" are one number. */
export function normalisePhone(phone: string): string {
  return phone.replace(/\D/g, '').slice(-9);
}

export function normaliseName(name: string): string {
  return name
    .normalize('NFKD')
    .replace(/[\u0300-\u036f]/g, '')
    .toLowerCase()
    .replace(/[^a-z0-9\s]/g, ' ')
    .split(/\s+/)
    .filter(Boolean)
    .sort()
    .join(' ');
}
