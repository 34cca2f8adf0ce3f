import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { groupMembers, type GroupMemberRecord } from './groups.ts';
import {
  contacts,
  itemKey,
  items,
  itemsOf,
  normaliseName,
  normalisePhone,
  type ContactRecord,
  type ItemRecord,
} from './records.ts';

// Likely duplicates among a user's address-book entries, merging a pair into one contact, and
// undoing a merge from what the merge kept.

export interface PairRecord {
  id: string;
  owner_id: string;
  /** The two contact ids, sorted: one pair per two contacts. */
  key: string;
  contact_a_id: string;
  contact_b_id: string;
  score: number;
  signals: { phone: number; email: number; name: boolean; organization: boolean };
  status: 'open' | 'dismissed' | 'merged';
  created_at: string;
}

export interface MergeRecord {
  id: string;
  owner_id: string;
  pair_id: string;
  primary_id: string;
  secondary_id: string;
  primary_name: string;
  secondary_name: string;
  merged_at: string;
  /** Order of the owner's merges: a merge is undone only after the later ones that share a contact. */
  seq: number;
  undone: boolean;
  /** Both contacts, their sub-records and group memberships as they were before the merge. */
  before: {
    contacts: ContactRecord[];
    items: ItemRecord[];
    members: GroupMemberRecord[];
  };
}

export const pairs = (ctx: ServiceContext) =>
  ctx.store.collection<PairRecord>('contact_duplicate_pairs', {
    indexes: [
      ['owner_id', 'status'],
      ['owner_id', 'key'],
    ],
  });
export const merges = (ctx: ServiceContext) =>
  ctx.store.collection<MergeRecord>('contact_merges', { indexes: [['owner_id', 'merged_at']] });

const AUTO_MERGE_SCORE = 0.9;
const THRESHOLD = 0.4;
const MergeBody = z.object({ primary_contact_id: field.id() });

interface Profile {
  contact: ContactRecord;
  phones: Set<string>;
  emails: Set<string>;
  name: string;
  organizations: Set<string>;
  fieldCount: number;
}

function profile(ctx: ServiceContext, contact: ContactRecord): Profile {
  const all = itemsOf(ctx, contact.id);
  const values = (list: ItemRecord['list'], key: string, normalise: (v: string) => string) =>
    new Set(
      all
        .filter((item) => item.list === list)
        .map((item) => normalise(item.fields[key] ?? ''))
        .filter(Boolean),
    );
  const filled = [contact.display_name, contact.birthday, contact.notes, contact.avatar_url];
  return {
    contact,
    phones: values('phones', 'phone_number', normalisePhone),
    emails: values('emails', 'email_address', (v) => v.trim().toLowerCase()),
    name: normaliseName(contact.display_name),
    organizations: values('organizations', 'organization', (v) => v.trim().toLowerCase()),
    fieldCount: filled.filter(Boolean).length + all.length,
  };
}

const shared = (a: Set<string>, b: Set<string>): number => [...a].filter((v) => b.has(v)).length;

/** How alike two contacts are, from 0 to 1, and why. */
export function compare(a: Profile, b: Profile) {
  const phone = shared(a.phones, b.phones);
  const email = shared(a.emails, b.emails);
  const name = a.name !== '' && a.name === b.name;
  const organization = shared(a.organizations, b.organizations) > 0;
  const score =
    (phone > 0 ? 0.4 : 0) + (email > 0 ? 0.4 : 0) + (name ? 0.3 : 0) + (organization ? 0.1 : 0);
  return {
    score: Math.min(1, Math.round(score * 1000) / 1000),
    signals: { phone, email, name, organization },
  };
}

/** Recomputes the user's open pairs; pairs they dismissed stay dismissed. */
export function scan(ctx: ServiceContext, ownerId: string): number {
  const profiles = contacts(ctx)
    .where({ owner_id: ownerId, merged_into: null }, { orderBy: ['created_at'] })
    .map((contact) => profile(ctx, contact));
  // Only contacts that share a phone, an e-mail or a name are compared.
  const buckets = new Map<string, Profile[]>();
  const add = (key: string, entry: Profile) =>
    buckets.set(key, [...(buckets.get(key) ?? []), entry]);
  for (const entry of profiles) {
    for (const phone of entry.phones) add(`p:${phone}`, entry);
    for (const email of entry.emails) add(`e:${email}`, entry);
    if (entry.name) add(`n:${entry.name}`, entry);
  }
  const found = new Map<string, { a: Profile; b: Profile }>();
  for (const bucket of buckets.values()) {
    for (let i = 0; i < bucket.length; i += 1) {
      for (let j = i + 1; j < bucket.length; j += 1) {
        const a = bucket[i] as Profile;
        const b = bucket[j] as Profile;
        if (a.contact.id === b.contact.id) continue;
        found.set([a.contact.id, b.contact.id].sort().join(':'), { a, b });
      }
    }
  }
  return ctx.store.transaction(() => {
    pairs(ctx).deleteWhere({ owner_id: ownerId, status: 'open' });
    let count = 0;
    for (const [key, { a, b }] of found) {
      const result = compare(a, b);
      if (result.score < THRESHOLD) continue;
      if (pairs(ctx).first({ owner_id: ownerId, key, status: 'dismissed' })) continue;
      pairs(ctx).insert({
        id: ctx.store.newId(),
        owner_id: ownerId,
        key,
        contact_a_id: a.contact.id,
        contact_b_id: b.contact.id,
        ...result,
        status: 'open',
        created_at: ctx.clock.iso(),
      });
      count += 1;
    }
    return count;
  });
}

function side(ctx: ServiceContext, contact: ContactRecord) {
  const all = itemsOf(ctx, contact.id);
  const pick = (list: ItemRecord['list'], key: string) =>
    all.filter((item) => item.list === list).map((item) => item.fields[key] ?? '');
  return {
    id: contact.id,
    display_name: contact.display_name,
    avatar_url: contact.avatar_url,
    phones: pick('phones', 'phone_number'),
    emails: pick('emails', 'email_address'),
    organizations: pick('organizations', 'organization'),
    field_count: profile(ctx, contact).fieldCount,
  };
}

function pairView(ctx: ServiceContext, pair: PairRecord) {
  const a = contacts(ctx).get(pair.contact_a_id);
  const b = contacts(ctx).get(pair.contact_b_id);
  if (!a || !b || a.merged_into || b.merged_into) return null;
  const sideA = side(ctx, a);
  const sideB = side(ctx, b);
  return {
    id: pair.id,
    contact_a: sideA,
    contact_b: sideB,
    score: pair.score,
    signals: pair.signals,
    // The one with more details; on a tie, the older one.
    suggested_primary_id: sideB.field_count > sideA.field_count ? b.id : a.id,
  };
}

function openPairs(ctx: ServiceContext, ownerId: string) {
  return pairs(ctx)
    .where({ owner_id: ownerId, status: 'open' })
    .map((pair) => pairView(ctx, pair))
    .filter((view) => view !== null)
    .sort((x, y) => y.score - x.score);
}

/** Moves the secondary's details into the primary and hides the secondary; keeps what undo needs. */
export function merge(ctx: ServiceContext, ownerId: string, pairId: string, primaryId: string) {
  return ctx.store.transaction(() => {
    const pair = pairs(ctx).get(pairId);
    if (!pair || pair.owner_id !== ownerId || pair.status !== 'open') {
      throw notFound('No open duplicate pair of yours has this id.');
    }
    if (primaryId !== pair.contact_a_id && primaryId !== pair.contact_b_id) {
      throw badRequest('The field "primary_contact_id" must be one of the pair\'s two contacts.');
    }
    const secondaryId = primaryId === pair.contact_a_id ? pair.contact_b_id : pair.contact_a_id;
    const primary = contacts(ctx).get(primaryId);
    const secondary = contacts(ctx).get(secondaryId);
    if (!primary || !secondary || primary.merged_into || secondary.merged_into) {
      throw notFound('One of the two contacts no longer exists.');
    }
    const before = {
      contacts: [primary, secondary],
      items: [...itemsOf(ctx, primary.id), ...itemsOf(ctx, secondary.id)],
      members: [
        ...groupMembers(ctx).where({ contact_id: primary.id }),
        ...groupMembers(ctx).where({ contact_id: secondary.id }),
      ],
    };
    const kept = itemsOf(ctx, primary.id);
    const keys = new Set(kept.map((item) => `${item.list}|${itemKey(item)}`));
    const last = new Map<string, number>();
    for (const item of kept)
      last.set(item.list, Math.max(last.get(item.list) ?? -1, item.position));
    for (const item of itemsOf(ctx, secondary.id)) {
      const key = `${item.list}|${itemKey(item)}`;
      if (keys.has(key)) {
        items(ctx).delete(item.id);
        continue;
      }
      keys.add(key);
      const position = (last.get(item.list) ?? -1) + 1;
      last.set(item.list, position);
      items(ctx).update(item.id, { contact_id: primary.id, position });
    }
    for (const member of groupMembers(ctx).where({ contact_id: secondary.id })) {
      groupMembers(ctx).delete(member.id);
      const id = `${member.group_id}:${primary.id}`;
      if (!groupMembers(ctx).get(id))
        groupMembers(ctx).insert({ ...member, id, contact_id: primary.id });
    }
    const now = ctx.clock.iso();
    contacts(ctx).update(primary.id, {
      birthday: primary.birthday ?? secondary.birthday,
      notes: primary.notes ?? secondary.notes,
      avatar_url: primary.avatar_url ?? secondary.avatar_url,
      is_favorite: primary.is_favorite || secondary.is_favorite,
      updated_at: now,
    });
    contacts(ctx).update(secondary.id, { merged_into: primary.id, updated_at: now });
    pairs(ctx).update(pair.id, { status: 'merged' });
    return merges(ctx).insert({
      id: ctx.store.newId(),
      owner_id: ownerId,
      pair_id: pair.id,
      primary_id: primary.id,
      secondary_id: secondary.id,
      primary_name: primary.display_name,
      secondary_name: secondary.display_name,
      merged_at: now,
      seq: merges(ctx).count({ owner_id: ownerId }) + 1,
      undone: false,
      before,
    });
  });
}

/** Puts both contacts, their sub-records and group memberships back as they were. */
export function undo(ctx: ServiceContext, ownerId: string, mergeId: string): void {
  ctx.store.transaction(() => {
    const record = merges(ctx).get(mergeId);
    if (!record || record.owner_id !== ownerId || record.undone) {
      throw notFound('No merge of yours to undo has this id.');
    }
    const ids = [record.primary_id, record.secondary_id];
    const later = merges(ctx)
      .where({ owner_id: ownerId, undone: false, seq: { gt: record.seq } })
      .some((other) => ids.includes(other.primary_id) || ids.includes(other.secondary_id));
    if (later) throw badRequest('A later merge involves these contacts; undo that one first.');
    items(ctx).deleteWhere({ contact_id: { in: ids } });
    groupMembers(ctx).deleteWhere({ contact_id: { in: ids } });
    for (const contact of record.before.contacts) contacts(ctx).put(contact);
    for (const item of record.before.items) items(ctx).put(item);
    for (const member of record.before.members) groupMembers(ctx).put(member);
    merges(ctx).update(record.id, { undone: true });
    if (pairs(ctx).get(record.pair_id)) pairs(ctx).update(record.pair_id, { status: 'open' });
  });
}

export function duplicateRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  type PairParams = { Params: { pairId: string } };

  app.post('/contacts/duplicates/scan', async (request) => {
    const owner = currentUser(request).id;
    scan(ctx, owner);
    return { count: openPairs(ctx, owner).length };
  });

  app.get('/contacts/duplicates/count', async (request) => ({
    count: openPairs(ctx, currentUser(request).id).length,
  }));

  app.get('/contacts/duplicates', async (request) => openPairs(ctx, currentUser(request).id));

  app.post<PairParams>('/contacts/duplicates/:pairId/merge', async (request) => {
    const { primary_contact_id } = parseInput(MergeBody, request.body);
    const record = merge(ctx, currentUser(request).id, request.params.pairId, primary_contact_id);
    return mergeView(record);
  });

  app.post<PairParams>('/contacts/duplicates/:pairId/dismiss', async (request, reply) => {
    const pair = pairs(ctx).get(request.params.pairId);
    if (!pair || pair.owner_id !== currentUser(request).id || pair.status !== 'open') {
      throw notFound('No open duplicate pair of yours has this id.');
    }
    pairs(ctx).update(pair.id, { status: 'dismissed' });
    return reply.code(204).send();
  });

  app.post('/contacts/duplicates/auto-merge', async (request) => {
    const owner = currentUser(request).id;
    let merged = 0;
    for (const pair of openPairs(ctx, owner)) {
      if (pair.score < AUTO_MERGE_SCORE) continue;
      const stillOpen = pairs(ctx).get(pair.id)?.status === 'open';
      const bothThere = [pair.contact_a.id, pair.contact_b.id].every(
        (id) => contacts(ctx).get(id)?.merged_into === null,
      );
      if (!stillOpen || !bothThere) continue;
      merge(ctx, owner, pair.id, pair.suggested_primary_id);
      merged += 1;
    }
    return { merged };
  });

  app.get('/contacts/merges/recent', async (request) =>
    merges(ctx)
      .where(
        { owner_id: currentUser(request).id, undone: false },
        { orderBy: [['merged_at', 'desc']], limit: 20 },
      )
      .map(mergeView),
  );

  app.post<{ Params: { mergeId: string } }>(
    '/contacts/merges/:mergeId/undo',
    async (request, reply) => {
      undo(ctx, currentUser(request).id, request.params.mergeId);
      return reply.code(204).send();
    },
  );
}

const mergeView = (record: MergeRecord) => ({
  id: record.id,
  primary_name: record.primary_name,
  secondary_name: record.secondary_name,
  merged_at: record.merged_at,
});
