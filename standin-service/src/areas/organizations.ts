import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';
import { USERS, type UserRecord } from '../core/users.ts';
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

export const orgs = (ctx: ServiceContext) => ctx.store.collection<OrgRecord>('orgs');
export const members = (ctx: ServiceContext) => ctx.store.collection<MemberRecord>('org_members');
export const roles = (ctx: ServiceContext) => ctx.store.collection<RoleRecord>('org_roles');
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

/** The caller's membership; 404 for an unknown organisation, 403 for an outsider. */
export function requireMember(ctx: ServiceContext, orgId: string, userId: string): MemberRecord {
  requireOrg(ctx, orgId);
  const member = membershipOf(ctx, orgId, userId);
  if (!member) throw forbidden('You are not a member of this organization.');
  return member;
}

export function requireOrgAdmin(ctx: ServiceContext, orgId: string, userId: string): MemberRecord {
  const member = requireMember(ctx, orgId, userId);
  if (member.role !== 'admin') throw forbidden('Only organization admins can do this.');
  return member;
}

export function orgMemberIds(ctx: ServiceContext, orgId: string): string[] {
  return members(ctx)
    .find((member) => member.org_id === orgId)
    .map((member) => member.user_id);
}

export function orgsOfUser(ctx: ServiceContext, userId: string): string[] {
  return members(ctx)
    .find((member) => member.user_id === userId)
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

/** The member's effective permissions: every one for admins, else their own plus their roles'. */
export function effectivePermissions(ctx: ServiceContext, member: MemberRecord): PermissionEntry[] {
  const index = catalogueIndex(ctx, member.org_id);
  if (member.role === 'admin') return [...index.values()];
  const held = new Set(member.permission_ids);
  for (const roleId of member.role_ids) {
    for (const id of roles(ctx).get(roleId)?.permission_ids ?? []) held.add(id);
  }
  return [...held].flatMap((id) => {
    const entry = index.get(id);
    return entry ? [entry] : [];
  });
}

export function hasPermission(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  key: string,
): boolean {
  const member = membershipOf(ctx, orgId, userId);
  if (!member) return false;
  return effectivePermissions(ctx, member).some((entry) => entry.id === key);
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
    joined_at: new Date().toISOString(),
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
  },
): RoleRecord {
  const taken = roles(ctx).findOne(
    (role) => role.org_id === orgId && role.name.toLowerCase() === input.name.toLowerCase(),
  );
  if (taken) throw conflict(`A role named "${input.name}" already exists.`);
  return roles(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    name: input.name,
    description: input.description ?? null,
    is_protected: input.is_protected ?? false,
    permission_ids: input.permission_ids
      ? requireKnownPermissions(ctx, orgId, input.permission_ids)
      : [],
    created_at: new Date().toISOString(),
  });
}

export function createOrganization(
  ctx: ServiceContext,
  creator: UserRecord,
  input: { name: string; slug: string; logo_url?: string | null },
): OrgRecord {
  if (orgs(ctx).findOne((org) => org.slug === input.slug)) {
    throw conflict(`The address "${input.slug}" is already taken by another organization.`);
  }
  const org = orgs(ctx).insert({
    id: ctx.store.newId(),
    name: input.name,
    slug: input.slug,
    logo_url: input.logo_url ?? null,
    created_by: creator.id,
    created_at: new Date().toISOString(),
  });
  addMember(ctx, org.id, creator.id, 'admin');
  createRole(ctx, org.id, {
    name: 'Administrator',
    description: 'Every permission of every module',
    is_protected: true,
    permission_ids: [...catalogueIndex(ctx, org.id).keys()],
  });
  return org;
}

function memberView(ctx: ServiceContext, member: MemberRecord) {
  const user = ctx.store.collection<UserRecord>(USERS).get(member.user_id);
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
    permission_count: role.permission_ids.filter((id) => index.has(id)).length,
    member_count: members(ctx).count((member) => member.role_ids.includes(role.id)),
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
    member_count: members(ctx).count((member) => member.org_id === org.id),
  };
}

/** An organisation always keeps at least one admin. */
function ensureAnotherAdmin(ctx: ServiceContext, member: MemberRecord): void {
  if (member.role !== 'admin') return;
  const admins = members(ctx).count(
    (other) => other.org_id === member.org_id && other.role === 'admin',
  );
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
  app.get('/orgs', async (request) => {
    const user = currentUser(request);
    return orgsOfUser(ctx, user.id)
      .map((orgId) => requireOrg(ctx, orgId))
      .sort((a, b) => a.created_at.localeCompare(b.created_at))
      .map((org) => orgView(ctx, org, user.id));
  });

  app.post('/orgs', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(CreateOrgBody, request.body);
    const org = createOrganization(ctx, user, body);
    return reply.code(201).send(orgView(ctx, org, user.id));
  });

  app.get<{ Params: OrgParams }>('/orgs/:orgId', async (request) => {
    const user = currentUser(request);
    requireMember(ctx, request.params.orgId, user.id);
    return orgView(ctx, requireOrg(ctx, request.params.orgId), user.id);
  });

  app.put<{ Params: OrgParams }>('/orgs/:orgId', async (request) => {
    const user = currentUser(request);
    requireOrgAdmin(ctx, request.params.orgId, user.id);
    const body = parseInput(UpdateOrgBody, request.body);
    const patch: Partial<OrgRecord> = {};
    if (body.name !== undefined) patch.name = body.name;
    if (body.logo_url !== undefined) patch.logo_url = body.logo_url || null;
    return orgView(ctx, orgs(ctx).update(request.params.orgId, patch), user.id);
  });

  // Members
  app.get<{ Params: OrgParams }>('/orgs/:orgId/members', async (request) => {
    const user = currentUser(request);
    requireMember(ctx, request.params.orgId, user.id);
    return members(ctx)
      .find((member) => member.org_id === request.params.orgId)
      .sort((a, b) => a.joined_at.localeCompare(b.joined_at))
      .map((member) => memberView(ctx, member));
  });

  app.post<{ Params: OrgParams }>('/orgs/:orgId/members', async (request, reply) => {
    const user = currentUser(request);
    requireOrgAdmin(ctx, request.params.orgId, user.id);
    const body = parseInput(AddMemberBody, request.body);
    ctx.store.collection<UserRecord>(USERS).require(body.user_id, 'No user has this id.');
    const member = addMember(ctx, request.params.orgId, body.user_id, body.role);
    return reply.code(201).send(memberView(ctx, member));
  });

  app.put<{ Params: MemberParams }>('/orgs/:orgId/members/:userId/role', async (request) => {
    const user = currentUser(request);
    const { orgId, userId } = request.params;
    requireOrgAdmin(ctx, orgId, user.id);
    const body = parseInput(RoleChangeBody, request.body);
    const member = requireTargetMember(ctx, orgId, userId);
    if (member.role === 'admin' && body.role !== 'admin') ensureAnotherAdmin(ctx, member);
    return memberView(ctx, members(ctx).update(member.id, { role: body.role }));
  });

  app.delete<{ Params: MemberParams }>('/orgs/:orgId/members/:userId', async (request, reply) => {
    const user = currentUser(request);
    const { orgId, userId } = request.params;
    // Admins remove anyone; a member may leave on their own.
    if (userId !== user.id) requireOrgAdmin(ctx, orgId, user.id);
    else requireMember(ctx, orgId, user.id);
    const member = requireTargetMember(ctx, orgId, userId);
    ensureAnotherAdmin(ctx, member);
    members(ctx).delete(member.id);
    return reply.code(204).send();
  });

  // Permissions
  app.get<{ Params: OrgParams }>('/orgs/:orgId/permissions', async (request) => {
    requireMember(ctx, request.params.orgId, currentUser(request).id);
    return permissionCatalogue(ctx, request.params.orgId);
  });

  app.get<{ Params: MemberParams }>('/orgs/:orgId/members/:userId/permissions', async (request) => {
    const user = currentUser(request);
    const { orgId, userId } = request.params;
    if (userId !== user.id) requireOrgAdmin(ctx, orgId, user.id);
    else requireMember(ctx, orgId, user.id);
    return effectivePermissions(ctx, requireTargetMember(ctx, orgId, userId));
  });

  app.put<{ Params: MemberParams }>('/orgs/:orgId/members/:userId/permissions', async (request) => {
    const user = currentUser(request);
    const { orgId, userId } = request.params;
    requireOrgAdmin(ctx, orgId, user.id);
    const body = parseInput(PermissionIdsBody, request.body);
    const member = requireTargetMember(ctx, orgId, userId);
    const permissionIds = requireKnownPermissions(ctx, orgId, body.permission_ids);
    return effectivePermissions(
      ctx,
      members(ctx).update(member.id, { permission_ids: permissionIds }),
    );
  });

  // Roles (literal "/roles" before "/roles/:roleId")
  app.get<{ Params: OrgParams }>('/orgs/:orgId/roles', async (request) => {
    requireMember(ctx, request.params.orgId, currentUser(request).id);
    return roles(ctx)
      .find((role) => role.org_id === request.params.orgId)
      .sort(
        (a, b) => Number(b.is_protected) - Number(a.is_protected) || a.name.localeCompare(b.name),
      )
      .map((role) => roleView(ctx, role));
  });

  app.post<{ Params: OrgParams }>('/orgs/:orgId/roles', async (request, reply) => {
    requireOrgAdmin(ctx, request.params.orgId, currentUser(request).id);
    const body = parseInput(CreateRoleBody, request.body);
    const role = createRole(ctx, request.params.orgId, {
      name: body.name,
      description: body.description || null,
    });
    return reply.code(201).send(roleView(ctx, role));
  });

  app.get<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId', async (request) => {
    requireMember(ctx, request.params.orgId, currentUser(request).id);
    const role = requireRole(ctx, request.params.orgId, request.params.roleId);
    return { ...roleView(ctx, role), permission_ids: role.permission_ids };
  });

  app.put<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId', async (request) => {
    const { orgId, roleId } = request.params;
    requireOrgAdmin(ctx, orgId, currentUser(request).id);
    const body = parseInput(UpdateRoleBody, request.body);
    const role = requireRole(ctx, orgId, roleId);
    if (role.is_protected)
      throw forbidden(`The role "${role.name}" is protected and cannot be changed.`);
    const patch: Partial<RoleRecord> = {};
    if (body.name !== undefined && body.name.toLowerCase() !== role.name.toLowerCase()) {
      const taken = roles(ctx).findOne(
        (other) => other.org_id === orgId && other.name.toLowerCase() === body.name?.toLowerCase(),
      );
      if (taken) throw conflict(`A role named "${body.name}" already exists.`);
    }
    if (body.name !== undefined) patch.name = body.name;
    if (body.description !== undefined) patch.description = body.description || null;
    return roleView(ctx, roles(ctx).update(role.id, patch));
  });

  app.delete<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId', async (request, reply) => {
    const { orgId, roleId } = request.params;
    requireOrgAdmin(ctx, orgId, currentUser(request).id);
    const role = requireRole(ctx, orgId, roleId);
    if (role.is_protected)
      throw forbidden(`The role "${role.name}" is protected and cannot be deleted.`);
    for (const member of members(ctx).find((candidate) => candidate.role_ids.includes(role.id))) {
      members(ctx).update(member.id, { role_ids: member.role_ids.filter((id) => id !== role.id) });
    }
    roles(ctx).delete(role.id);
    return reply.code(204).send();
  });

  app.get<{ Params: RoleParams }>('/orgs/:orgId/roles/:roleId/permissions', async (request) => {
    const { orgId, roleId } = request.params;
    requireMember(ctx, orgId, currentUser(request).id);
    const role = requireRole(ctx, orgId, roleId);
    const index = catalogueIndex(ctx, orgId);
    return role.permission_ids.flatMap((id) => {
      const entry = index.get(id);
      return entry ? [entry] : [];
    });
  });

  app.put<{ Params: RoleParams }>(
    '/orgs/:orgId/roles/:roleId/permissions',
    async (request, reply) => {
      const { orgId, roleId } = request.params;
      requireOrgAdmin(ctx, orgId, currentUser(request).id);
      const body = parseInput(PermissionIdsBody, request.body);
      const role = requireRole(ctx, orgId, roleId);
      roles(ctx).update(role.id, {
        permission_ids: requireKnownPermissions(ctx, orgId, body.permission_ids),
      });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: MemberParams }>('/orgs/:orgId/members/:userId/roles', async (request) => {
    const user = currentUser(request);
    const { orgId, userId } = request.params;
    requireMember(ctx, orgId, user.id);
    const member = requireTargetMember(ctx, orgId, userId);
    return member.role_ids.flatMap((id) => {
      const role = roles(ctx).get(id);
      return role ? [roleView(ctx, role)] : [];
    });
  });

  app.put<{ Params: MemberParams }>(
    '/orgs/:orgId/members/:userId/roles',
    async (request, reply) => {
      const { orgId, userId } = request.params;
      requireOrgAdmin(ctx, orgId, currentUser(request).id);
      const body = parseInput(RoleIdsBody, request.body);
      const member = requireTargetMember(ctx, orgId, userId);
      const roleIds = [...new Set(body.role_ids)];
      for (const roleId of roleIds) requireRole(ctx, orgId, roleId);
      members(ctx).update(member.id, { role_ids: roleIds });
      return reply.code(204).send();
    },
  );
}

export const organizationsArea: Area = {
  name: 'organizations',
  routes: { api: routes },
  setup(ctx) {
    // Members of a shared organisation hear about each other's presence and profile.
    ctx.hub.addRelatedUsers((userId) =>
      orgsOfUser(ctx, userId).flatMap((orgId) => orgMemberIds(ctx, orgId)),
    );
  },
};
