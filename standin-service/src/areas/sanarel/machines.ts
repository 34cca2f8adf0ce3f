import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { installations } from './installations.ts';
import {
  BASE,
  machineCategories,
  machines,
  manufacturers,
  nameOf,
  ownRecord,
  withoutOrg,
  type IdParams,
  type MachineRecord,
  type OrgParams,
} from './records.ts';

// The machine catalogue: each machine with its serial and model numbers, category and maker.

const MachineBody = z.object({
  name: field.text(200),
  serial_number: field.blankless(field.text(100)),
  model_number: field.blankless(field.text(100)),
  category_id: field.blankless(field.id()),
  manufacturer_id: field.blankless(field.id()),
});

const ListQuery = field.pageQuery(20, 100).extend({
  search: field.optionalText(200),
  category_id: field.optionalText(200),
  manufacturer_id: field.optionalText(200),
});

export function machineView(ctx: ServiceContext, machine: MachineRecord) {
  const orgId = machine.org_id;
  return {
    ...withoutOrg(machine),
    category_name: nameOf(
      machine.category_id ? machineCategories(ctx).get(machine.category_id) : undefined,
      orgId,
    ),
    manufacturer_name: nameOf(
      machine.manufacturer_id ? manufacturers(ctx).get(machine.manufacturer_id) : undefined,
      orgId,
    ),
  };
}

export const machineOf = (ctx: ServiceContext, orgId: string, id: string, field?: string) =>
  ownRecord(machines(ctx).get(id), orgId, 'machine', field);

function checked(ctx: ServiceContext, orgId: string, body: z.infer<typeof MachineBody>) {
  if (body.category_id) {
    ownRecord(
      machineCategories(ctx).get(body.category_id),
      orgId,
      'machine category',
      'category_id',
    );
  }
  if (body.manufacturer_id) {
    ownRecord(
      manufacturers(ctx).get(body.manufacturer_id),
      orgId,
      'manufacturer',
      'manufacturer_id',
    );
  }
  const serial = body.serial_number ?? null;
  return {
    name: body.name,
    serial_number: serial,
    model_number: body.model_number ?? null,
    category_id: body.category_id ?? null,
    manufacturer_id: body.manufacturer_id ?? null,
  };
}

function refuseSerialClash(ctx: ServiceContext, orgId: string, serial: string | null, id?: string) {
  if (!serial) return;
  const clash = machines(ctx).findOne(
    (one) =>
      one.org_id === orgId &&
      one.id !== id &&
      one.serial_number?.toLowerCase() === serial.toLowerCase(),
  );
  if (clash) throw conflict(`Another machine already has the serial number "${serial}".`);
}

export function machineRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('sanarel.machines.read');
  const WRITE = inOrg('sanarel.machines.write');

  app.get<{ Params: OrgParams }>(`${BASE}/machines`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const needle = query.search?.toLowerCase();
    const matching = machines(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .filter(
        (one) =>
          (!needle ||
            one.name.toLowerCase().includes(needle) ||
            (one.serial_number ?? '').toLowerCase().includes(needle)) &&
          (!query.category_id || one.category_id === query.category_id) &&
          (!query.manufacturer_id || one.manufacturer_id === query.manufacturer_id),
      );
    const start = (query.page - 1) * query.per_page;
    return {
      data: matching.slice(start, start + query.per_page).map((one) => machineView(ctx, one)),
      total: matching.length,
      page: query.page,
      per_page: query.per_page,
    };
  });

  app.get<{ Params: IdParams }>(`${BASE}/machines/:id`, READ, async (request) =>
    machineView(ctx, machineOf(ctx, currentMembership(request).org_id, request.params.id)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/machines`, WRITE, async (request, reply) => {
    const orgId = currentMembership(request).org_id;
    const fields = checked(ctx, orgId, parseInput(MachineBody, request.body));
    refuseSerialClash(ctx, orgId, fields.serial_number);
    const record = machines(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      created_at: ctx.clock.iso(),
      ...fields,
    });
    return reply.code(201).send(machineView(ctx, record));
  });

  app.put<{ Params: IdParams }>(`${BASE}/machines/:id`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = machineOf(ctx, orgId, request.params.id);
    const fields = checked(ctx, orgId, parseInput(MachineBody, request.body));
    refuseSerialClash(ctx, orgId, fields.serial_number, current.id);
    return machineView(ctx, machines(ctx).update(current.id, fields));
  });

  app.delete<{ Params: IdParams }>(`${BASE}/machines/:id`, WRITE, async (request, reply) => {
    const orgId = currentMembership(request).org_id;
    const current = machineOf(ctx, orgId, request.params.id);
    if (installations(ctx).count({ org_id: orgId, machine_id: current.id }) > 0) {
      throw conflict(
        `"${current.name}" is installed at a facility; delete the installation first.`,
      );
    }
    machines(ctx).delete(current.id);
    return reply.code(204).send();
  });
}
