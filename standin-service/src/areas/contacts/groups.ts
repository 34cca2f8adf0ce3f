import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { userRecords } from '../../core/users.ts';
import { contacts, ownContact, platformContacts } from './records.ts';

// The user's own groups of contacts. A member is an address-book entry (by contact id) or a
// platform contact (by the user's id).

export const GROUP_COLORS = [
  '#4CAF50',
  '#2196F3',
  '#9C27B0',
  '#F44336',
  '#FF9800',
  '#FFEB3B',
  '#E91E63',
  '#607D8B',
] as const;

export interface GroupRecord {
  id: string;
  owner_id: string;
  name: string;
  description: string | null;
  color: (typeof GROUP_COLORS)[number];
  created_at: string;
}

export interface GroupMemberRecord {
  /** group id + ":" + contact id */
  id: string;
  group_id: string;
  owner_id: string;
  contact_id: string;
  added_at: string;
}

export const groups = (ctx: ServiceContext) =>
  ctx.store.collection<GroupRecord>('contact_groups', { indexes: [['owner_id']] });
export const groupMembers = (ctx: ServiceContext) =>
  ctx.store.collection<GroupMemberRecord>('contact_group_members', {
    indexes: [['group_id'], ['contact_id']],
  });

const GroupBody = z.object({
  name: field.text(100),
  description: field.clearableText(500),
  color: field.oneOf(GROUP_COLORS).default(GROUP_COLORS[0]),
});
const MembersBody = z.object({
  contact_ids: field.idList().min(1, 'must name at least one contact').max(1000),
});

export function groupView(ctx: ServiceContext, group: GroupRecord) {
  return {
    id: group.id,
    name: group.name,
    description: group.description,
    color: group.color,
    member_count: groupMembers(ctx).count({ group_id: group.id }),
  };
}

function ownGroup(ctx: ServiceContext, ownerId: string, groupId: string): GroupRecord {
  const group = groups(ctx).get(groupId);
  if (!group || group.owner_id !== ownerId)
    throw notFound('No contact group of yours has this id.');
  return group;
}

/** Whether the id names one of the owner's contacts: an address-book entry or a platform contact. */
function isOwnContact(ctx: ServiceContext, ownerId: string, id: string): boolean {
  if (platformContacts(ctx).get(`${ownerId}:${id}`)) return true;
  const contact = contacts(ctx).get(id);
  return !!contact && contact.owner_id === ownerId && contact.merged_into === null;
}

function memberView(ctx: ServiceContext, member: GroupMemberRecord) {
  const contact = contacts(ctx).get(member.contact_id);
  const user = contact ? undefined : userRecords(ctx.store).get(member.contact_id);
  return {
    id: member.contact_id,
    contact_id: member.contact_id,
    display_name: contact?.display_name ?? user?.display_name ?? '',
    added_at: member.added_at,
  };
}

export function groupRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  type GroupParams = { Params: { groupId: string } };

  app.get('/contacts/groups', async (request) =>
    groups(ctx)
      .where({ owner_id: currentUser(request).id }, { orderBy: ['created_at'] })
      .map((group) => groupView(ctx, group)),
  );

  app.post('/contacts/groups', async (request, reply) => {
    const body = parseInput(GroupBody, request.body);
    const group = groups(ctx).insert({
      id: ctx.store.newId(),
      owner_id: currentUser(request).id,
      name: body.name,
      description: body.description || null,
      color: body.color,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(groupView(ctx, group));
  });

  app.put<GroupParams>('/contacts/groups/:groupId', async (request) => {
    const group = ownGroup(ctx, currentUser(request).id, request.params.groupId);
    const body = parseInput(GroupBody, request.body);
    const updated = groups(ctx).update(group.id, {
      name: body.name,
      description: body.description || null,
      color: body.color,
    });
    return groupView(ctx, updated);
  });

  app.delete<GroupParams>('/contacts/groups/:groupId', async (request, reply) => {
    const group = ownGroup(ctx, currentUser(request).id, request.params.groupId);
    ctx.store.transaction(() => {
      groupMembers(ctx).deleteWhere({ group_id: group.id });
      groups(ctx).delete(group.id);
    });
    return reply.code(204).send();
  });

  app.get<GroupParams>('/contacts/groups/:groupId/members', async (request) => {
    const group = ownGroup(ctx, currentUser(request).id, request.params.groupId);
    return groupMembers(ctx)
      .where({ group_id: group.id }, { orderBy: ['added_at'] })
      .map((member) => memberView(ctx, member));
  });

  app.post<GroupParams>('/contacts/groups/:groupId/members', async (request) => {
    const owner = currentUser(request).id;
    const group = ownGroup(ctx, owner, request.params.groupId);
    const { contact_ids } = parseInput(MembersBody, request.body);
    const stranger = contact_ids.find((id) => !isOwnContact(ctx, owner, id));
    if (stranger) throw badRequest(`"${stranger}" is not one of your contacts.`);
    ctx.store.transaction(() => {
      for (const contactId of new Set(contact_ids)) {
        const id = `${group.id}:${contactId}`;
        if (groupMembers(ctx).get(id)) continue;
        groupMembers(ctx).insert({
          id,
          group_id: group.id,
          owner_id: owner,
          contact_id: contactId,
          added_at: ctx.clock.iso(),
        });
      }
    });
    return groupView(ctx, group);
  });

  app.delete<{ Params: { groupId: string; contactId: string } }>(
    '/contacts/groups/:groupId/members/:contactId',
    async (request, reply) => {
      const group = ownGroup(ctx, currentUser(request).id, request.params.groupId);
      if (!groupMembers(ctx).delete(`${group.id}:${request.params.contactId}`)) {
        throw notFound('This contact is not in the group.');
      }
      return reply.code(204).send();
    },
  );

  app.get<{ Params: { id: string } }>('/contacts/:id/groups', async (request) => {
    const owner = currentUser(request).id;
    if (!platformContacts(ctx).get(`${owner}:${request.params.id}`)) {
      ownContact(ctx, owner, request.params.id);
    }
    const ids = groupMembers(ctx)
      .where({ contact_id: request.params.id, owner_id: owner })
      .map((member) => member.group_id);
    return groups(ctx)
      .where({ id: { in: ids } }, { orderBy: ['created_at'] })
      .map((group) => groupView(ctx, group));
  });
}
