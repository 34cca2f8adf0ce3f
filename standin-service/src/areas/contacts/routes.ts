import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { userRecords, type UserRecord } from '../../core/users.ts';
import { groupMembers } from './groups.ts';
import {
  ITEM_SCHEMAS,
  LISTS,
  MAX_ITEMS_PER_LIST,
  contacts,
  detailsView,
  itemView,
  items,
  itemsOf,
  ownContact,
  platformContacts,
  type ContactRecord,
  type ListName,
  type PlatformContactRecord,
} from './records.ts';

const AddBody = z.object({ user_id: field.id() });
const SearchQuery = z.object({ q: z.string().trim().max(200).optional() });
const birthday = () =>
  z
    .string()
    .trim()
    .regex(/^(\d{4}-\d{2}-\d{2})?$/, 'must be a date such as 1990-04-21')
    .nullable()
    .optional();
const EditBody = z.object({
  display_name: field.text(200).optional(),
  birthday: birthday(),
  notes: field.clearableText(5000),
  avatar_url: field.clearableText(2000),
});
const NewContactBody = EditBody.extend({ display_name: field.text(200) });

export const userSummary = (user: UserRecord) => ({
  id: user.id,
  username: user.username,
  display_name: user.display_name,
  avatar_url: user.avatar_url,
  status_text: user.status_text,
});

function platformView(ctx: ServiceContext, entry: PlatformContactRecord) {
  const user = userRecords(ctx.store).get(entry.user_id);
  if (!user) return null;
  return {
    user: userSummary(user),
    is_blocked: entry.is_blocked,
    is_favorite: entry.is_favorite,
    added_at: entry.added_at,
  };
}

/** A contact record as an entry of the unified list. */
export function unifiedEntry(ctx: ServiceContext, contact: ContactRecord) {
  const first = (list: ListName) => itemsOf(ctx, contact.id, list)[0]?.fields;
  const organization = first('organizations');
  return {
    contact_id: contact.id,
    display_name: contact.display_name,
    avatar_url: contact.avatar_url,
    email: first('emails')?.email_address ?? null,
    phone: first('phones')?.phone_number ?? null,
    organization: organization?.organization || null,
    job_title: organization?.job_title || null,
    source: contact.source,
    is_favorite: contact.is_favorite,
    is_blocked: contact.is_blocked,
  };
}

function listName(value: string): ListName {
  if (!(LISTS as readonly string[]).includes(value)) {
    throw notFound(`There is no list "${value}"; the lists are ${LISTS.join(', ')}.`);
  }
  return value as ListName;
}

/** Removes an address-book entry with its sub-records and group memberships. */
function removeContact(ctx: ServiceContext, contact: ContactRecord): void {
  ctx.store.transaction(() => {
    items(ctx).deleteWhere({ contact_id: contact.id });
    groupMembers(ctx).deleteWhere({ contact_id: contact.id });
    contacts(ctx).delete(contact.id);
  });
}

export function contactRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  type IdParams = { Params: { id: string } };
  type ItemParams = { Params: { id: string; list: string; itemId: string } };

  app.get('/contacts', async (request) => {
    const owner = currentUser(request).id;
    return platformContacts(ctx)
      .where({ owner_id: owner }, { orderBy: ['added_at'] })
      .map((entry) => platformView(ctx, entry))
      .filter((entry) => entry !== null);
  });

  app.post('/contacts', async (request, reply) => {
    const owner = currentUser(request).id;
    const { user_id } = parseInput(AddBody, request.body);
    if (user_id === owner) throw badRequest('You cannot add yourself as a contact.');
    if (!userRecords(ctx.store).get(user_id)) throw notFound('No user has this id.');
    if (platformContacts(ctx).get(`${owner}:${user_id}`)) {
      throw conflict('This user is already in your contacts.');
    }
    const entry = platformContacts(ctx).insert({
      id: `${owner}:${user_id}`,
      owner_id: owner,
      user_id,
      is_blocked: false,
      is_favorite: false,
      added_at: ctx.clock.iso(),
    });
    return reply.code(201).send(platformView(ctx, entry));
  });

  app.delete<IdParams>('/contacts/:id', async (request, reply) => {
    const owner = currentUser(request).id;
    if (!platformContacts(ctx).delete(`${owner}:${request.params.id}`)) {
      removeContact(ctx, ownContact(ctx, owner, request.params.id));
    }
    return reply.code(204).send();
  });

  const flags = {
    block: { is_blocked: true },
    unblock: { is_blocked: false },
    favorite: { is_favorite: true },
    unfavorite: { is_favorite: false },
  } as const;
  for (const [action, patch] of Object.entries(flags)) {
    app.post<IdParams>(`/contacts/:id/${action}`, async (request) => {
      const owner = currentUser(request).id;
      const entry = platformContacts(ctx).get(`${owner}:${request.params.id}`);
      if (entry) return platformView(ctx, platformContacts(ctx).update(entry.id, patch));
      // An address-book entry, by its contact id.
      const contact = ownContact(ctx, owner, request.params.id);
      return unifiedEntry(ctx, contacts(ctx).update(contact.id, patch));
    });
  }

  app.get('/contacts/search', async (request) => {
    const owner = currentUser(request).id;
    const term = (parseInput(SearchQuery, request.query, 'query').q ?? '').toLowerCase();
    if (!term) return [];
    return userRecords(ctx.store)
      .find(
        (user) =>
          user.id !== owner &&
          [user.username, user.display_name, user.email].some((value) =>
            value.toLowerCase().includes(term),
          ),
      )
      .sort((a, b) => a.display_name.localeCompare(b.display_name))
      .slice(0, 25)
      .map((user) => ({
        user: userSummary(user),
        is_contact: platformContacts(ctx).get(`${owner}:${user.id}`) !== undefined,
      }));
  });

  app.get('/contacts/all', async (request) => {
    const owner = currentUser(request).id;
    const platform = platformContacts(ctx)
      .where({ owner_id: owner })
      .flatMap((entry) => {
        const user = userRecords(ctx.store).get(entry.user_id);
        if (!user) return [];
        return [
          {
            user: userSummary(user),
            display_name: user.display_name,
            avatar_url: user.avatar_url,
            email: user.email,
            phone: null,
            organization: null,
            job_title: null,
            source: 'platform',
            is_favorite: entry.is_favorite,
            is_blocked: entry.is_blocked,
          },
        ];
      });
    const book = contacts(ctx)
      .where({ owner_id: owner, merged_into: null }, { orderBy: ['display_name'] })
      .map((contact) => unifiedEntry(ctx, contact));
    return [...platform, ...book];
  });

  app.get('/contacts/address-book', async (request) =>
    contacts(ctx)
      .where(
        { owner_id: currentUser(request).id, merged_into: null },
        { orderBy: ['display_name'] },
      )
      .map((contact) => unifiedEntry(ctx, contact)),
  );

  app.post('/contacts/address-book', async (request, reply) => {
    const body = parseInput(NewContactBody, request.body);
    const contact = contacts(ctx).insert({
      id: ctx.store.newId(),
      owner_id: currentUser(request).id,
      display_name: body.display_name,
      avatar_url: body.avatar_url || null,
      birthday: body.birthday || null,
      notes: body.notes || null,
      source: 'manual',
      external_id: null,
      is_favorite: false,
      is_blocked: false,
      merged_into: null,
      created_at: ctx.clock.iso(),
      updated_at: ctx.clock.iso(),
    });
    return reply.code(201).send(detailsView(ctx, contact));
  });

  app.get<IdParams>('/contacts/:id/details', async (request) =>
    detailsView(ctx, ownContact(ctx, currentUser(request).id, request.params.id)),
  );

  app.put<IdParams>('/contacts/:id/edit', async (request) => {
    const contact = ownContact(ctx, currentUser(request).id, request.params.id);
    const body = parseInput(EditBody, request.body);
    const patch: Partial<ContactRecord> = { updated_at: ctx.clock.iso() };
    if (body.display_name !== undefined) patch.display_name = body.display_name;
    if (body.birthday !== undefined) patch.birthday = body.birthday || null;
    if (body.notes !== undefined) patch.notes = body.notes || null;
    if (body.avatar_url !== undefined) patch.avatar_url = body.avatar_url || null;
    return detailsView(ctx, contacts(ctx).update(contact.id, patch));
  });

  app.post<{ Params: { id: string; list: string } }>(
    '/contacts/:id/:list',
    async (request, reply) => {
      const list = listName(request.params.list);
      const contact = ownContact(ctx, currentUser(request).id, request.params.id);
      const fields = parseInput(ITEM_SCHEMAS[list], request.body);
      const existing = itemsOf(ctx, contact.id, list);
      if (existing.length >= MAX_ITEMS_PER_LIST) {
        throw badRequest(`A contact can hold at most ${MAX_ITEMS_PER_LIST} entries in "${list}".`);
      }
      const item = ctx.store.transaction(() => {
        contacts(ctx).update(contact.id, { updated_at: ctx.clock.iso() });
        return items(ctx).insert({
          id: ctx.store.newId(),
          contact_id: contact.id,
          owner_id: contact.owner_id,
          list,
          position: (existing.at(-1)?.position ?? -1) + 1,
          fields,
        });
      });
      return reply.code(201).send(itemView(item, existing.length));
    },
  );

  app.put<ItemParams>('/contacts/:id/:list/:itemId', async (request) => {
    const list = listName(request.params.list);
    const contact = ownContact(ctx, currentUser(request).id, request.params.id);
    const siblings = itemsOf(ctx, contact.id, list);
    const index = siblings.findIndex((item) => item.id === request.params.itemId);
    const item = siblings[index];
    if (!item) throw notFound(`This contact has no entry in "${list}" with this id.`);
    const given = (request.body ?? {}) as Record<string, unknown>;
    const fields = parseInput(ITEM_SCHEMAS[list], { ...item.fields, ...given, id: undefined });
    const updated = items(ctx).update(item.id, { fields });
    contacts(ctx).update(contact.id, { updated_at: ctx.clock.iso() });
    return itemView(updated, index);
  });

  app.delete<ItemParams>('/contacts/:id/:list/:itemId', async (request, reply) => {
    const list = listName(request.params.list);
    const contact = ownContact(ctx, currentUser(request).id, request.params.id);
    const item = items(ctx).get(request.params.itemId);
    if (!item || item.contact_id !== contact.id || item.list !== list) {
      throw notFound(`This contact has no entry in "${list}" with this id.`);
    }
    items(ctx).delete(item.id);
    contacts(ctx).update(contact.id, { updated_at: ctx.clock.iso() });
    return reply.code(204).send();
  });
}
