import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { conflict, forbidden, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { installations } from './installations.ts';
import {
  BASE,
  customers,
  ownRecord,
  withoutOrg,
  type IdParams,
  type OrgParams,
} from './records.ts';

// The customers that installations are made for.

const CustomerBody = z.object({
  name: field.text(200),
  email: field.blankless(field.email()),
  phone_number: field.blankless(field.text(40)),
  fax: field.blankless(field.text(40)),
  is_active: z.boolean({ error: 'must be true or false' }).optional(),
});

export const customerOf = (ctx: ServiceContext, orgId: string, id: string, field?: string) =>
  ownRecord(customers(ctx).get(id), orgId, 'customer', field);

export function customerRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const WRITE = inOrg('sanarel.customers.write');

  // The installation forms pick customers, so installation readers see the list too.
  app.get<{ Params: OrgParams }>(`${BASE}/customers`, inOrg('member'), async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const may = ['sanarel.customers.read', 'sanarel.installations.read', 'sanarel.tasks.read'].some(
      (key) => ctx.access.allows(org_id, user_id, key),
    );
    if (!may) throw forbidden('You do not have permission to see the customers.');
    const list = customers(ctx)
      .where({ org_id }, { orderBy: ['name'] })
      .map(withoutOrg);
    return { data: list, total: list.length };
  });

  app.post<{ Params: OrgParams }>(`${BASE}/customers`, WRITE, async (request, reply) => {
    const body = parseInput(CustomerBody, request.body);
    const record = customers(ctx).insert({
      id: ctx.store.newId(),
      org_id: currentMembership(request).org_id,
      name: body.name,
      email: body.email ?? null,
      phone_number: body.phone_number ?? null,
      fax: body.fax ?? null,
      is_active: body.is_active ?? true,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(withoutOrg(record));
  });

  app.put<{ Params: IdParams }>(`${BASE}/customers/:id`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = customerOf(ctx, orgId, request.params.id);
    const body = parseInput(CustomerBody, request.body);
    return withoutOrg(
      customers(ctx).update(current.id, {
        name: body.name,
        email: body.email ?? null,
        phone_number: body.phone_number ?? null,
        fax: body.fax ?? null,
        ...(body.is_active === undefined ? {} : { is_active: body.is_active }),
      }),
    );
  });

  app.delete<{ Params: IdParams }>(`${BASE}/customers/:id`, WRITE, async (request, reply) => {
    const orgId = currentMembership(request).org_id;
    const current = customerOf(ctx, orgId, request.params.id);
    const used = installations(ctx).count({ org_id: orgId, customer_id: current.id });
    if (used > 0) {
      throw conflict(`"${current.name}" has ${String(used)} installations; delete them first.`);
    }
    customers(ctx).delete(current.id);
    return reply.code(204).send();
  });
}
