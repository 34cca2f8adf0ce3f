import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { mailAccounts, type MailAccount } from '../mail/index.ts';
import { contacts, items, itemsOf, type ContactRecord, type ListName } from './records.ts';

// Google address books of the user's connected Gmail mailboxes. No outside call is made: each
// mailbox yields the same address book every time, so a sync adds its entries once and then
// keeps them current.

interface SyncRecord {
  /** The mail account's id. */
  id: string;
  owner_id: string;
  total_synced: number;
  last_sync_at: string | null;
}

const syncs = (ctx: ServiceContext) =>
  ctx.store.collection<SyncRecord>('contact_google_syncs', { indexes: [['owner_id']] });

interface BookEntry {
  key: string;
  name: string;
  email: string;
  phone: string;
  organization?: string;
  job_title?: string;
}

const ADDRESS_BOOK: BookEntry[] = [
  {
    key: 'rehema',
    name: 'Rehema Juma',
    email: 'rehema@bandari.example',
    phone: '+255 713 220 114',
    organization: 'Bandari Clearing',
    job_title: 'Customs Broker',
  },
  {
    key: 'hassan',
    name: 'Hassan Mrisho',
    email: 'hassan.mrisho@gmail.example',
    phone: '+255 754 118 902',
  },
  {
    key: 'agnes',
    name: 'Agnes Wambura',
    email: 'agnes@kilimo.example',
    phone: '+255 688 401 553',
    organization: 'Kilimo Ltd',
    job_title: 'Procurement Lead',
  },
  {
    key: 'tomasz',
    name: 'Tomasz Nowak',
    email: 'tomasz.nowak@ledgerly.example',
    phone: '+48 601 222 333',
    organization: 'Ledgerly',
    job_title: 'Auditor',
  },
  {
    key: 'salma',
    name: 'Salma Abdallah',
    email: 'salma.a@safirihub.example',
    phone: '+255 715 909 010',
  },
];

const SyncBody = z.object({ account_id: field.id() });

const isGoogle = (account: MailAccount) =>
  account.provider === 'gmail' && account.auth_method === 'oauth2';

function googleAccounts(ctx: ServiceContext, ownerId: string): MailAccount[] {
  return mailAccounts(ctx)
    .where({ owner_id: ownerId }, { orderBy: ['created_at'] })
    .filter(isGoogle);
}

function addEntry(
  ctx: ServiceContext,
  ownerId: string,
  externalId: string,
  entry: Omit<BookEntry, 'key'>,
): boolean {
  if (contacts(ctx).first({ owner_id: ownerId, external_id: externalId })) return false;
  const now = ctx.clock.iso();
  const contact = contacts(ctx).insert({
    id: ctx.store.newId(),
    owner_id: ownerId,
    display_name: entry.name,
    avatar_url: null,
    birthday: null,
    notes: null,
    source: 'google',
    external_id: externalId,
    is_favorite: false,
    is_blocked: false,
    merged_into: null,
    created_at: now,
    updated_at: now,
  });
  const put = (list: ListName, fields: Record<string, string>) =>
    items(ctx).insert({
      id: ctx.store.newId(),
      contact_id: contact.id,
      owner_id: ownerId,
      list,
      position: 0,
      fields,
    });
  if (entry.phone) put('phones', { label: 'Mobile', phone_number: entry.phone });
  if (entry.email) put('emails', { label: 'Work', email_address: entry.email });
  if (entry.organization) {
    put('organizations', {
      organization: entry.organization,
      job_title: entry.job_title ?? '',
      department: '',
    });
  }
  return true;
}

/**
 * The same person as an entry the user already has, as Google would hold it: the name in another
 * order and case, the phone written another way, the e-mail upper-cased.
 */
function nearDuplicate(
  ctx: ServiceContext,
  ownerId: string,
): [string, Omit<BookEntry, 'key'>] | null {
  const original = contacts(ctx)
    .where({ owner_id: ownerId, source: 'manual' }, { orderBy: ['created_at'] })
    .find((contact: ContactRecord) => itemsOf(ctx, contact.id, 'phones').length > 0);
  if (!original) return null;
  const phone = itemsOf(ctx, original.id, 'phones')[0]?.fields.phone_number ?? '';
  const email = itemsOf(ctx, original.id, 'emails')[0]?.fields.email_address ?? '';
  const digits = phone.replace(/\D/g, '');
  const words = original.display_name.trim().split(/\s+/);
  return [
    original.id,
    {
      name:
        words.length > 1
          ? `${words.slice(1).join(' ')} ${words[0]}`.toUpperCase()
          : original.display_name,
      phone:
        digits.length > 9
          ? `0${digits.slice(-9, -6)}-${digits.slice(-6, -3)}-${digits.slice(-3)}`
          : phone,
      email: email.toUpperCase(),
    },
  ];
}

export function syncGoogle(ctx: ServiceContext, ownerId: string, account: MailAccount): SyncRecord {
  return ctx.store.transaction(() => {
    for (const entry of ADDRESS_BOOK) addEntry(ctx, ownerId, `${account.id}:${entry.key}`, entry);
    const duplicate = nearDuplicate(ctx, ownerId);
    if (duplicate) addEntry(ctx, ownerId, `${account.id}:same-as:${duplicate[0]}`, duplicate[1]);
    const total = contacts(ctx)
      .where({ owner_id: ownerId, external_id: { ne: null } })
      .filter((contact) => (contact.external_id ?? '').startsWith(`${account.id}:`)).length;
    return syncs(ctx).put({
      id: account.id,
      owner_id: ownerId,
      total_synced: total,
      last_sync_at: ctx.clock.iso(),
    });
  });
}

export function googleRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/contacts/google/status', async (request) => {
    const owner = currentUser(request).id;
    return googleAccounts(ctx, owner).map((account) => {
      const state = syncs(ctx).get(account.id);
      return {
        account_id: account.id,
        total_synced: state?.total_synced ?? 0,
        last_sync_at: state?.last_sync_at ?? null,
      };
    });
  });

  app.post('/contacts/google/sync', async (request) => {
    const owner = currentUser(request).id;
    const { account_id } = parseInput(SyncBody, request.body);
    const account = googleAccounts(ctx, owner).find((candidate) => candidate.id === account_id);
    if (!account) throw notFound('No Google mailbox of yours has this id.');
    const state = syncGoogle(ctx, owner, account);
    return {
      account_id: account.id,
      total_synced: state.total_synced,
      last_sync_at: state.last_sync_at,
    };
  });
}
