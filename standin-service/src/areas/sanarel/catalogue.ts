import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  BASE,
  facilities,
  facilityTypes,
  machineCategories,
  machines,
  manufacturers,
  ownRecord,
  withoutOrg,
  type IdParams,
  type OrgParams,
} from './records.ts';

// The three name lists of the settings: facility types, manufacturers and machine categories.
// A name still in use by a facility or machine is not deleted.

const NameBody = z.object({ name: field.text(200) });

const LISTS = [
  {
    path: 'facility-types',
    label: 'facility type',
    table: facilityTypes,
    users: (ctx: ServiceContext, orgId: string, id: string) =>
      facilities(ctx).count({ org_id: orgId, type_id: id }),
    usersLabel: 'facilities',
  },
  {
    path: 'manufacturers',
    label: 'manufacturer',
    table: manufacturers,
    users: (ctx: ServiceContext, orgId: string, id: string) =>
      machines(ctx).count({ org_id: orgId, manufacturer_id: id }),
    usersLabel: 'machines',
  },
  {
    path: 'machine-categories',
    label: 'machine category',
    table: machineCategories,
    users: (ctx: ServiceContext, orgId: string, id: string) =>
      machines(ctx).count({ org_id: orgId, category_id: id }),
    usersLabel: 'machines',
  },
] as const;

export function catalogueRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const WRITE = inOrg('sanarel.settings.write');
  for (const list of LISTS) {
    const refuseDuplicate = (orgId: string, name: string, exceptId?: string) => {
      const clash = list.table(ctx).first({ org_id: orgId, name });
      if (clash && clash.id !== exceptId) {
        throw conflict(`A ${list.label} named "${name}" already exists.`);
      }
    };

    // Every member reads the lists: the machine and facility forms offer them.
    app.get<{ Params: OrgParams }>(`${BASE}/${list.path}`, inOrg('member'), async (request) =>
      list
        .table(ctx)
        .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
        .map(withoutOrg),
    );

    app.post<{ Params: OrgParams }>(`${BASE}/${list.path}`, WRITE, async (request, reply) => {
      const { name } = parseInput(NameBody, request.body);
      const orgId = currentMembership(request).org_id;
      refuseDuplicate(orgId, name);
      const record = list.table(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(withoutOrg(record));
    });

    app.put<{ Params: IdParams }>(`${BASE}/${list.path}/:id`, WRITE, async (request) => {
      const orgId = currentMembership(request).org_id;
      const current = ownRecord(list.table(ctx).get(request.params.id), orgId, list.label);
      const { name } = parseInput(NameBody, request.body);
      refuseDuplicate(orgId, name, current.id);
      return withoutOrg(list.table(ctx).update(current.id, { name }));
    });

    app.delete<{ Params: IdParams }>(`${BASE}/${list.path}/:id`, WRITE, async (request, reply) => {
      const orgId = currentMembership(request).org_id;
      const current = ownRecord(list.table(ctx).get(request.params.id), orgId, list.label);
      const used = list.users(ctx, orgId, current.id);
      if (used > 0) {
        throw conflict(
          `The ${list.label} "${current.name}" is used by ${String(used)} ${list.usersLabel}; ` +
            'change them first.',
        );
      }
      list.table(ctx).delete(current.id);
      return reply.code(204).send();
    });
  }
}
