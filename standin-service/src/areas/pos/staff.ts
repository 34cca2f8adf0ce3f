import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { members, roles, rolePermissionIds, type MemberRecord } from '../organizations.ts';
import { BASE } from './catalogue.ts';
import { locations, staff, type StaffRecord } from './records.ts';

// Who may do what at the till. A member's point-of-sale permissions are organisation permissions
// given to them directly (so the route guard sees them), and the locations they may sell at and
// their preset are kept beside; organisation admins hold every permission.

export const POS_PERMISSIONS = [
  'pos.sales.read',
  'pos.sales.write',
  'pos.sales.void',
  'pos.products.read',
  'pos.products.write',
  'pos.inventory.read',
  'pos.inventory.write',
  'pos.inventory.transfer',
  'pos.reports.read',
  'pos.customers.read',
  'pos.customers.write',
  'pos.config.write',
] as const;

export const PRESETS: Record<Exclude<StaffRecord['pos_role'], null>, readonly string[]> = {
  cashier: [
    'pos.sales.read',
    'pos.sales.write',
    'pos.products.read',
    'pos.inventory.read',
    'pos.customers.read',
  ],
  supervisor: [
    'pos.sales.read',
    'pos.sales.write',
    'pos.sales.void',
    'pos.products.read',
    'pos.products.write',
    'pos.inventory.read',
    'pos.inventory.transfer',
    'pos.reports.read',
    'pos.customers.read',
    'pos.customers.write',
  ],
  inventory_manager: [
    'pos.products.read',
    'pos.inventory.read',
    'pos.inventory.write',
    'pos.inventory.transfer',
    'pos.reports.read',
  ],
  admin: POS_PERMISSIONS,
};

type StaffParams = { orgId: string; userId: string };
const isPos = (id: string) => id.startsWith('pos.');
const staffId = (orgId: string, userId: string) => `${orgId}:${userId}`;

const StaffBody = z.object({
  permissions: z.array(field.oneOf(POS_PERMISSIONS), { error: 'must be a list of permissions' }),
  location_ids: field.idList().default([]),
});

function presetOf(permissions: readonly string[]): StaffRecord['pos_role'] {
  const held = new Set(permissions);
  for (const [name, set] of Object.entries(PRESETS)) {
    if (set.length === held.size && set.every((id) => held.has(id))) {
      return name as StaffRecord['pos_role'];
    }
  }
  return null;
}

/** The point-of-sale permissions a member holds, directly or through organisation roles. */
export function posPermissionsOf(ctx: ServiceContext, member: MemberRecord): string[] {
  if (member.role === 'admin') return [...POS_PERMISSIONS];
  const held = new Set(member.permission_ids.filter(isPos));
  for (const roleId of member.role_ids) {
    const role = roles(ctx).get(roleId);
    if (role) for (const id of rolePermissionIds(ctx, role)) if (isPos(id)) held.add(id);
  }
  return POS_PERMISSIONS.filter((id) => held.has(id));
}

/** The locations a member may work at; empty means every location. */
export function allowedLocations(ctx: ServiceContext, orgId: string, userId: string): string[] {
  return staff(ctx).get(staffId(orgId, userId))?.location_ids ?? [];
}

function staffView(ctx: ServiceContext, member: MemberRecord) {
  const user = userRecords(ctx.store).get(member.user_id);
  const entry = staff(ctx).get(member.id);
  const permissions = posPermissionsOf(ctx, member);
  const preset = member.role === 'admin' ? 'admin' : presetOf(permissions);
  return {
    user_id: member.user_id,
    display_name: user?.display_name ?? '',
    username: user?.username ?? '',
    ...(preset ? { pos_role: preset } : entry?.pos_role ? { pos_role: entry.pos_role } : {}),
    is_custom: permissions.length > 0 && preset === null,
    permissions,
    location_ids: entry?.location_ids ?? [],
  };
}

export function setStaff(
  ctx: ServiceContext,
  member: MemberRecord,
  permissions: readonly string[],
  locationIds: readonly string[],
): void {
  ctx.store.transaction(() => {
    members(ctx).update(member.id, {
      permission_ids: [...member.permission_ids.filter((id) => !isPos(id)), ...permissions],
    });
    staff(ctx).put({
      id: member.id,
      org_id: member.org_id,
      user_id: member.user_id,
      pos_role: presetOf(permissions),
      location_ids: [...new Set(locationIds)],
    });
  });
}

function memberOf(ctx: ServiceContext, orgId: string, userId: string): MemberRecord {
  const member = members(ctx).get(staffId(orgId, userId));
  if (!member) throw notFound('No member of this organization has this id.');
  return member;
}

export function staffRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  // Every member reads the list, since the till works out its screens from it; only those who
  // manage the settings see their colleagues' entries.
  app.get<{ Params: { orgId: string } }>(`${BASE}/pos/staff`, inOrg('member'), async (request) => ({
    staff: members(ctx)
      .where({ org_id: currentMembership(request).org_id })
      .filter(
        (member) =>
          member.user_id === currentMembership(request).user_id ||
          ctx.access.allows(member.org_id, currentMembership(request).user_id, 'pos.config.write'),
      )
      .map((member) => staffView(ctx, member))
      .sort((a, b) => (a.display_name || a.username).localeCompare(b.display_name || b.username)),
  }));

  app.put<{ Params: StaffParams }>(
    `${BASE}/pos/staff/:userId`,
    inOrg('pos.config.write'),
    async (request) => {
      const body = parseInput(StaffBody, request.body);
      const orgId = currentMembership(request).org_id;
      const member = memberOf(ctx, orgId, request.params.userId);
      body.location_ids.forEach((locationId, index) => {
        const location = locations(ctx).get(locationId);
        if (!location || location.org_id !== orgId) {
          throw badRequest(
            `The field "location_ids[${index}]" names no location of this organization.`,
          );
        }
      });
      setStaff(ctx, member, [...new Set(body.permissions)], body.location_ids);
      return staffView(ctx, memberOf(ctx, orgId, member.user_id));
    },
  );

  app.delete<{ Params: StaffParams }>(
    `${BASE}/pos/staff/:userId`,
    inOrg('pos.config.write'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      if (request.params.userId === user_id) {
        throw badRequest('You cannot remove your own point-of-sale access.');
      }
      const member = memberOf(ctx, org_id, request.params.userId);
      ctx.store.transaction(() => {
        members(ctx).update(member.id, {
          permission_ids: member.permission_ids.filter((id) => !isPos(id)),
        });
        staff(ctx).delete(member.id);
      });
      return reply.code(204).send();
    },
  );
}
