import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../core/access.ts';
import type { ServiceContext } from '../core/context.ts';
import { badRequest, forbidden, parseInput } from '../core/errors.ts';
import { userRecords } from '../core/users.ts';
import { CORE_PERMISSIONS } from './permissions-catalogue.ts';
import { effectivePermissions, members, membershipOf, type MemberRecord } from './organizations.ts';

// Who may do what in a business module (HR, payroll): each member's permissions of the module,
// kept as the member's own grants in the organisation so the routes' permission checks see them.
// A member's role in the module is the preset whose set equals theirs exactly.

export interface ModuleStaffOptions {
  /** "hr" or "payroll": the permission keys' first part and the route prefix. */
  module: string;
  /** The field naming the matching preset in an entry ("hr_role", "payroll_role"). */
  roleField: string;
  presets: Record<string, readonly string[]>;
  /** The permission that lets a member manage the others; module + ".staff.manage" by default. */
  manage?: string;
}

const PermissionsBody = z.object({
  permissions: z.array(z.string().trim().min(1), { error: 'must be a list of permission keys' }),
});

/** Every permission key of the module, in catalogue order. */
export function modulePermissions(module: string): string[] {
  return (CORE_PERMISSIONS[module] ?? []).map(([permission]) => `${module}.${permission}`);
}

const sameSet = (a: readonly string[], b: readonly string[]) =>
  a.length === b.length && a.every((key) => b.includes(key));

export function moduleStaffRoutes(
  app: FastifyInstance,
  ctx: ServiceContext,
  options: ModuleStaffOptions,
): void {
  const { module, roleField, presets } = options;
  const base = `/${module}/orgs/:orgId/staff`;
  const all = modulePermissions(module);
  const manage = options.manage ?? `${module}.staff.manage`;
  type StaffParams = { orgId: string; userId: string };

  const held = (member: MemberRecord): string[] => {
    const keys = new Set(effectivePermissions(ctx, member).map((entry) => entry.id));
    return all.filter((key) => keys.has(key));
  };

  const entry = (member: MemberRecord) => {
    const user = userRecords(ctx.store).get(member.user_id);
    const permissions = held(member);
    const preset = Object.entries(presets).find(([, keys]) => sameSet(keys, permissions))?.[0];
    return {
      user_id: member.user_id,
      display_name: user?.display_name || user?.username || member.user_id.slice(0, 8),
      username: user?.username ?? '',
      org_role: member.role,
      [roleField]: permissions.length === 0 ? null : (preset ?? null),
      is_custom: permissions.length > 0 && preset === undefined,
      permissions,
    };
  };

  const target = (orgId: string, userId: string): MemberRecord => {
    const member = membershipOf(ctx, orgId, userId);
    if (!member) throw badRequest('This user is not a member of the organization.');
    return member;
  };

  const grant = (member: MemberRecord, keys: string[]) =>
    members(ctx).update(member.id, {
      permission_ids: [
        ...member.permission_ids.filter((key) => !key.startsWith(`${module}.`)),
        ...keys,
      ],
    });

  // Everyone reads their own entry (the screens' permissions come from it); staff managers see all.
  app.get<{ Params: { orgId: string } }>(base, inOrg('member'), async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const everyone = ctx.access.allows(org_id, user_id, manage);
    const list = members(ctx)
      .where({ org_id }, { orderBy: ['joined_at'] })
      .filter((member) => everyone || member.user_id === user_id)
      .map(entry);
    return { staff: list };
  });

  app.put<{ Params: StaffParams }>(`${base}/:userId`, inOrg(manage), async (request) => {
    const body = parseInput(PermissionsBody, request.body);
    const unknown = body.permissions.filter((key) => !all.includes(key));
    if (unknown.length > 0) {
      throw badRequest(`Unknown ${module} permission: ${unknown.join(', ')}.`);
    }
    const member = target(currentMembership(request).org_id, request.params.userId);
    return entry(
      grant(
        member,
        all.filter((key) => body.permissions.includes(key)),
      ),
    );
  });

  app.delete<{ Params: StaffParams }>(`${base}/:userId`, inOrg(manage), async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    if (request.params.userId === user_id) {
      throw forbidden('You cannot remove your own access.');
    }
    grant(target(org_id, request.params.userId), []);
    return reply.code(204).send();
  });
}

/** Gives a member a module preset (demo data). */
export function grantModulePreset(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  module: string,
  keys: readonly string[],
): void {
  const member = membershipOf(ctx, orgId, userId);
  if (!member) return;
  members(ctx).update(member.id, {
    permission_ids: [
      ...member.permission_ids.filter((key) => !key.startsWith(`${module}.`)),
      ...keys,
    ],
  });
}
