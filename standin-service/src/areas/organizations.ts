import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { inOrg } from '../core/access.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';
import { type UserRecord, userRecords } from '../core/users.ts';
import { CORE_PERMISSIONS } from './permissions-catalogue.ts';

// Organisations, their members and roles, and the permission catalogue.

export interface OrgRecord {
  id: string;
  name: string;
  slug: string;
  logo_url: string | null;
  created_by: string;
  created_at: string;
}

export type MemberRole = 'admin' | 'member';

export interface MemberRecord {
  /** org id + ":" + user id */
  id: string;
  org_id: string;
  user_id: string;
  role: MemberRole;
  /** Roles of the organisation assigned to this member. */
  role_ids: string[];
  /** Permissions given to the member directly, beside those of their roles. */
  permission_ids: string[];
  joined_at: string;
}

export interface RoleRecord {
  id: string;
  org_id: string;
  name: string;
  description: string | null;
  is_protected: boolean;
  permission_ids: string[];
  /** Holds every permission of the catalogue, those added later included, until it is given a set. */
  holds_all?: boolean;
  created_at: string;
}

export interface PermissionEntry {
  id: string;
  module: string;
  permission: string;
  label: string;
}

export interface PermissionGroup {
  module: string;
  source_type: 'core' | 'app';
  permissions: PermissionEntry[];
}

/** Permission groups that other areas contribute for an organisation (installed marketplace apps). */
type CatalogueProvider = (ctx: ServiceContext, orgId: string) => PermissionGroup[];
const catalogueProviders: CatalogueProvider[] = [];
export function addPermissionGroups(provider: CatalogueProvider): void {
  catalogueProviders.push(provider);
}

export const orgs = (ctx: ServiceContext) =>
  ctx.store.collection<OrgRecord>('orgs', {
    unique: [
      { fields: ['slug'], message: 'This address is already taken by another organization.' },
    ],
  });
export const members = (ctx: ServiceContext) =>
  ctx.store.collection<MemberRecord>('org_members', {
    indexes: [['org_id', 'joined_at'], ['user_id']],
  });
export const roles = (ctx: ServiceContext) =>
  ctx.store.collection<RoleRecord>('org_roles', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
  });
const memberId = (orgId: string, userId: string): string => `${orgId}:${userId}`;

export function requireOrg(ctx: ServiceContext, orgId: string): OrgRecord {
  return orgs(ctx).require(orgId, 'No organization has this id.');
}

export function membershipOf(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
): MemberRecord | undefined {
  return members(ctx).get(memberId(orgId, userId));
}

export function orgMemberIds(ctx: ServiceContext, orgId: string): string[] {
  return members(ctx)
    .where({ org_id: orgId })
    .map((member) => member.user_id);
}

export function orgsOfUser(ctx: ServiceContext, userId: string): string[] {
  return members(ctx)
    .where({ user_id: userId })
    .map((member) => member.org_id);
}

export function permissionCatalogue(ctx: ServiceContext, orgId: string): PermissionGroup[] {
  const core: PermissionGroup[] = Object.entries(CORE_PERMISSIONS).map(([module, entries]) => ({
    module,
    source_type: 'core',
    permissions: entries.map(([permission, label]) => ({
      id: `${module}.${permission}`,
      module,
      permission,
      label,
    })),
  }));
  return [...core, ...catalogueProviders.flatMap((provider) => provider(ctx, orgId))];
}

function catalogueIndex(ctx: ServiceContext, orgId: string): Map<string, PermissionEntry> {
  return new Map(
    permissionCatalogue(ctx, orgId).flatMap((group) =>
      group.permissions.map((entry) => [entry.id, entry]),
    ),
  );
}

function requireKnownPermissions(ctx: ServiceContext, orgId: string, ids: string[]): string[] {
  const index = catalogueIndex(ctx, orgId);
  const unknown = ids.filter((id) => !index.has(id));
  if (unknown.length > 0) throw badRequest(`Unknown permission: ${unknown.join(', ')}.`);
  return [...new Set(ids)];
}

/** Permission ids given to a member, directly or through roles (admins hold all without them). */
function grantedIds(ctx: ServiceContext, member: MemberRecord): Set<string> {
  const held = new Set(member.permission_ids);
  for (const roleId of member.role_ids) {
    const role = roles(ctx).get(roleId);
    if (role) for (const id of rolePermissionIds(ctx, role)) held.add(id);
  }
  return held;
}

/** The member's effective permissions: every one for admins, else their own plus their roles'. */
export function effectivePermissions(ctx: ServiceContext, member: MemberRecord): PermissionEntry[] {
  const index = catalogueIndex(ctx, member.org_id);
  if (member.role === 'admin') return [...index.values()];
  return [...grantedIds(ctx, member)].flatMap((id) => {
    const entry = index.get(id);
    return entry ? [entry] : [];
  });
}

export function addMember(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  role: MemberRole,
): MemberRecord {
  if (membershipOf(ctx, orgId, userId))
    throw conflict('This user is already a member of the organization.');
  return members(ctx).insert({
    id: memberId(orgId, userId),
    org_id: orgId,
    user_id: userId,
    role,
    role_ids: [],
    permission_ids: [],
    joined_at: ctx.clock.iso(),
  });
}

export function createRole(
  ctx: ServiceContext,
  orgId: string,
  input: {
    name: string;
    description?: string | null;
    is_protected?: boolean;
    permission_ids?: string[];
    holds_all?: boolean;
  },
): RoleRecord {
  if (roles(ctx).first({ org_id: orgId, name: input.name }))
    throw conflict(`A role named "${input.name}" already exists.`);
  return roles(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    name: input.name,
    description: input.description ?? null,
    is_protected: input.is_protected ?? false,
    permission_ids: input.permission_ids
      ? requireKnownPermissions(ctx, orgId, input.permission_ids)
      : [],
    ...(input.holds_all ? { holds_all: true } : {}),
    created_at: ctx.clock.iso(),
  });
}

/** The permissions a role gives. */
export function rolePermissionIds(ctx: ServiceContext, role: RoleRecord): string[] {
  return role.holds_all ? [...catalogueIndex(ctx, role.org_id).keys()] : role.permission_ids;
}

export function createOrganization(
  ctx: ServiceContext,
  creator: UserRecord,
  input: { name: string; slug: string; logo_url?: string | null },
): OrgRecord {
  if (orgs(ctx).first({ slug: input.slug })) {
    throw conflict(`The address "${input.slug}" is already taken by another organization.`);
  }
  return ctx.store.transaction(() => {
    const org = orgs(ctx).insert({
      id: ctx.store.newId(),
      name: input.name,
      slug: input.slug,
      logo_url: input.logo_url ?? null,
      created_by: creator.id,
      created_at: ctx.clock.iso(),
    });
    addMember(ctx, org.id, creator.id, 'admin');
    createRole(ctx, org.id, {
      name: 'Administrator',
      description: 'Every permission of every module',
      is_protected: true,
      holds_all: true,
    });
    return org;
  });
}

function memberView(ctx: ServiceContext, member: MemberRecord) {
  const user = userRecords(ctx.store).get(member.user_id);
  return {
    user_id: member.user_id,
    org_id: member.org_id,
    role: member.role,
    display_name: user?.display_name ?? null,
    username: user?.username ?? null,
    email: user?.email ?? null,
    avatar_url: user?.avatar_url ?? null,
    joined_at: member.joined_at,
  };
}

function roleView(ctx: ServiceContext, role: RoleRecord) {
  const index = catalogueIndex(ctx, role.org_id);
  return {
    id: role.id,
    org_id: role.org_id,
    name: role.name,
    description: role.description,
    is_protected: role.is_protected,
    permission_count: rolePermissionIds(ctx, role).filter((id) => index.has(id)).length,
    member_count: members(ctx)
      .where({ org_id: role.org_id })
      .filter((member) => member.role_ids.includes(role.id)).length,
    created_at: role.created_at,
  };
}

function orgView(ctx: ServiceContext, org: OrgRecord, userId: string) {
  return {
    id: org.id,
    name: org.name,
    slug: org.slug,
    logo_url: org.logo_url,
    created_at: org.created_at,
    role: membershipOf(ctx, org.id, userId)?.role ?? null,
    member_count: members(ctx).count({ org_id: org.id }),
  };
}

/** An organisation always keeps at least one admin. */
function ensureAnotherAdmin(ctx: ServiceContext, member: MemberRecord): void {
  if (member.role !== 'admin') return;
  const admins = members(ctx).count({ org_id: member.org_id, role: 'admin' });
  if (admins <= 1)
    throw conflict('An organization needs at least one admin; promote someone else first.');
}

const CreateOrgBody = z.object({
  name: field.text(200),
  slug: z
    .string()
    .trim()
    .toLowerCase()
    .min(1, 'must not be empty')
    .max(50, 'must be at most 50 characters long')
    .regex(/^[a-z0-9-]+$/, 'may hold only letters, digits and hyphens'),
  logo_url: field.clearableText(2000),
});
const UpdateOrgBody = z.object({
  name: field.text(200).optional(),
  logo_url: field.clearableText(2000),
});
const AddMemberBody = z.object({
  user_id: field.id(),
  role: field.oneOf(['admin', 'member']).default('member'),
});
const RoleChangeBody = z.object({ role: field.oneOf(['admin', 'member']) });
const PermissionIdsBody = z.object({ permission_ids: field.idList() });
const RoleIdsBody = z.object({ role_ids: field.idList() });
const CreateRoleBody = z.object({ name: field.text(100), description: field.clearableText(500) });
const UpdateRoleBody = z.object({
  name: field.text(100).optional(),
  description: field.clearableText(500),
});

type OrgParams = { orgId: string };
type MemberParams = OrgParams & { userId: string };
type RoleParams = OrgParams & { roleId: string };

function requireRole(ctx: ServiceContext, orgId: string, roleId: string): RoleRecord {
  const role = roles(ctx).get(roleId);
  if (!role || role.org_id !== orgId) throw notFound('This organization has no role with this id.');
  return role;
}

function requireTargetMember(ctx: ServiceContext, orgId: string, userId: string): MemberRecord {
  const member = membershipOf(ctx, orgId, userId);
  if (!member) throw notFound('This user is not a member of the organization.');
  return member;
}

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  const member = inOrg('member');
  const admin = inOrg('admin');

  app.get('/orgs', async (request) => {
    const user = currentUser(request);
    return orgsOfUser(ctx, user.id)
      .flatMap((orgId) => orgs(ctx).get(orgId) ?? [])
      .sort((a, b) => a.created_at.localeCompare(b.created_at))
      .map((org) => orgView(ctx, org, user.id));
  });

  app.post('/orgs', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(CreateOrgBody, request.body);
    const org = createOrganization(ctx, user, body);
    return reply.code(201).send(orgView(ctx, org, user.id));
  });

  app.get<{ Params: OrgParams }>('/orgs/:orgId', member, async (request) =>
    orgView(ctx, requireOrg(ctx, request.params.orgId), currentUser(request).id),
  );

  app.put<{ Params: OrgParams }>('/orgs/:orgId', admin, async (request) => {
    const body = parseInput(UpdateOrgBody, request.body);
    const patch: Partial<OrgRecord> = {};
    if (body.name !== undefined) patch.name = body.name;
    if (body.logo_url !== undefined) patch.logo_url = body.logo_url || null;
    return orgView(ctx, orgs(ctx).update(request.params.orgId, patch), currentUser(request).id);
  });

  // Members
  app.get<{ Params: OrgParams }>('/orgs/:orgId/members', member, async (request) =>
    members(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['joined_at'] })
      .map((found) => memberView(ctx, found)),
  );

  app.post<{ Params: OrgParams }>('/orgs/:orgId/members', admin, async (request, reply) => {
    const body = parseInput(AddMemberBody, request.body);
    userRecords(ctx.store).require(body.user_id, 'No user has this id.');
    const added = addMember(ctx, request.params.orgId, body.user_id, body.role);
    return reply.code(201).send(memberView(ctx, added));
  });

  app.put<{ Params: MemberParams }>('/orgs/:orgId/members/:userId/role', admin, async (request) => {
    const { orgId, userId } = request.params;
    const body = parseInput(RoleChangeBody, request.body);
    return ctx.store.transaction(() => {
      const target = requireTargetMember(ctx, orgId, userId);
      if (target.role === 'admin' && body.role !== 'admin') ensureAnotherAdmin(ctx, target);
      return memberView(ctx, members(ctx).update(target.id, { role: body.role }));
    });
  });

  // Admins remove anyone; a member may leave on their own.
  app.delete<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId',
    inOrg('admin', { orSelf: 'userId' }),
    async (request, reply) => {
      const { orgId, userId } = request.params;
      ctx.store.transaction(() => {
        const target = requireTargetMember(ctx, orgId, userId);
        ensureAnotherAdmin(ctx, target);
        members(ctx).delete(target.id);
      });
      return reply.code(204).send();
    },
  );

  // Permissions
  app.get<{ Params: OrgParams }>('/orgs/:orgId/permissions', member, async (request) =>
    permissionCatalogue(ctx, request.params.orgId),
  );

  app.get<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId/permissions',
    inOrg('admin', { orSelf: 'userId' }),
    async (request) =>
      effectivePermissions(
        ctx,
        requireTargetMember(ctx, request.params.orgId, request.params.userId),
      ),
  );

  app.put<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId/permissions',
    admin,
    async (request) => {
      const { orgId, userId } = request.params;
      const body = parseInput(PermissionIdsBody, request.body);
      const target = requireTargetMember(ctx, orgId, userId);
      const permissionIds = requireKnownPermissions(ctx, orgId, body.permission_ids);
      return effectivePermissions(
        ctx,
        members(ctx).update(target.id, { permission_ids: permissionIds }),
      );
    },
  );

  // Roles (literal "/roles" before "/roles/:roleId")
  app.get<{ Params: OrgParams }>('/orgs/:orgId/roles', member, async (request) =>
    roles(ctx)
      .where({ org_id: request.params.orgId })
      .sort(
        (a, b) => Number(b.is_protected) - Number(a.is_protected) || a.name.localeCompare(b.name),
      )
      .map((role) => roleView(ctx, role)),
  );

  app.post<{ Params: OrgParams }>('/orgs/:orgId/roles', admin, async (request, reply) => {
    const body = parseInput(CreateRoleBody, request.body);
    const role = createRole(ctx, request.params.orgId, {
      name: body.name,
      description: body.description || null,
    });
    return reply.code(201).send(roleView(ctx, role));
  });

  app.get<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId', member, async (request) => {
    const role = requireRole(ctx, request.params.orgId, request.params.roleId);
    return { ...roleView(ctx, role), permission_ids: rolePermissionIds(ctx, role) };
  });

  app.put<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId', admin, async (request) => {
    const { orgId, roleId } = request.params;
    const body = parseInput(UpdateRoleBody, request.body);
    const role = requireRole(ctx, orgId, roleId);
    if (role.is_protected)
      throw forbidden(`The role "${role.name}" is protected and cannot be changed.`);
    const patch: Partial<RoleRecord> = {};
    if (body.name !== undefined && body.name.toLowerCase() !== role.name.toLowerCase()) {
      if (roles(ctx).first({ org_id: orgId, name: body.name })) {
        throw conflict(`A role named "${body.name}" already exists.`);
      }
    }
    if (body.name !== undefined) patch.name = body.name;
    if (body.description !== undefined) patch.description = body.description || null;
    return roleView(ctx, roles(ctx).update(role.id, patch));
  });

  app.delete<{ Params: RoleParams }>(
    '/orgs/:orgId/roles/:roleId',
    admin,
    async (request, reply) => {
      const { orgId, roleId } = request.params;
      const role = requireRole(ctx, orgId, roleId);
      if (role.is_protected)
        throw forbidden(`The role "${role.name}" is protected and cannot be deleted.`);
      ctx.store.transaction(() => {
        for (const holder of members(ctx).where({ org_id: orgId })) {
          if (!holder.role_ids.includes(role.id)) continue;
          members(ctx).update(holder.id, {
            role_ids: holder.role_ids.filter((id) => id !== role.id),
          });
        }
        roles(ctx).delete(role.id);
      });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: RoleParams }>(
    '/orgs/:orgId/roles/:roleId/permissions',
    member,
    async (request) => {
      const { orgId, roleId } = request.params;
      const role = requireRole(ctx, orgId, roleId);
      const index = catalogueIndex(ctx, orgId);
      return rolePermissionIds(ctx, role).flatMap((id) => {
        const entry = index.get(id);
        return entry ? [entry] : [];
      });
    },
  );

  app.put<{ Params: RoleParams }>(
    '/orgs/:orgId/roles/:roleId/permissions',
    admin,
    async (request, reply) => {
      const { orgId, roleId } = request.params;
      const body = parseInput(PermissionIdsBody, request.body);
      const role = requireRole(ctx, orgId, roleId);
      roles(ctx).update(role.id, {
        permission_ids: requireKnownPermissions(ctx, orgId, body.permission_ids),
        holds_all: false,
      });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId/roles',
    member,
    async (request) => {
      const target = requireTargetMember(ctx, request.params.orgId, request.params.userId);
      return target.role_ids.flatMap((id) => {
        const role = roles(ctx).get(id);
        return role ? [roleView(ctx, role)] : [];
      });
    },
  );

  app.put<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId/roles',
    admin,
    async (request, reply) => {
      const { orgId, userId } = request.params;
      const body = parseInput(RoleIdsBody, request.body);
      const target = requireTargetMember(ctx, orgId, userId);
      const roleIds = [...new Set(body.role_ids)];
      for (const roleId of roleIds) requireRole(ctx, orgId, roleId);
      members(ctx).update(target.id, { role_ids: roleIds });
      return reply.code(204).send();
    },
  );
}

const CORE_KEYS = new Set(
  Object.entries(CORE_PERMISSIONS).flatMap(([module, entries]) =>
    entries.map(([permission]) => `${module}.${permission}`),
  ),
);

export const organizationsArea: Area = {
  name: 'organizations',
  routes: { api: routes },
  setup(ctx) {
    ctx.access.use({
      exists: (orgId) => orgs(ctx).get(orgId) !== undefined,
      membership: (orgId, userId) => membershipOf(ctx, orgId, userId),
      // The guard hands back the record `membership` answered, roles and grants included.
      grants: (membership, permission) =>
        grantedIds(ctx, membership as MemberRecord).has(permission),
      knows: (permission) => CORE_KEYS.has(permission),
    });
    // Members of a shared organisation hear about each other's presence and profile.
    ctx.hub.addRelatedUsers((userId) =>
      orgsOfUser(ctx, userId).flatMap((orgId) => orgMemberIds(ctx, orgId)),
    );
  },
  baseline(ctx) {
    // Administrator roles stored before they held the whole catalogue by definition listed the
    // permissions of their day; they hold every permission again, those added since included.
    for (const role of roles(ctx).where({ is_protected: true, name: 'Administrator' })) {
      if (role.holds_all === undefined) roles(ctx).update(role.id, { holds_all: true });
    }
  },
};
