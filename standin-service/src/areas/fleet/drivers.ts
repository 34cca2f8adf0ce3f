import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay } from '../../core/dates.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { DRIVER_STATUSES, assignments, driverOf, driverView, drivers } from './records.ts';

// The fleet's drivers and their licences.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };
type DriverParams = OrgParams & { driverId: string };

const DriverFields = z.object({
  full_name: field.text(120),
  phone: field.blankless(field.text(40)),
  email: field.blankless(field.email()),
  license_number: field.text(40),
  license_expiry: field.blankless(calendarDay()),
  status: field.blankless(field.oneOf(DRIVER_STATUSES)),
});
const ListQuery = z.object({ status: field.optionalText(40) });

export function driverRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('fleet.drivers.read');
  const WRITE = inOrg('fleet.drivers.write');

  app.get<{ Params: OrgParams }>(`${BASE}/drivers`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    return drivers(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['full_name'] })
      .filter((driver) => !query.status || driver.status === query.status)
      .map(driverView);
  });

  app.get<{ Params: DriverParams }>(`${BASE}/drivers/:driverId`, READ, async (request) =>
    driverView(driverOf(ctx, currentMembership(request).org_id, request.params.driverId)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/drivers`, WRITE, async (request, reply) => {
    const body = parseInput(DriverFields, request.body);
    const driver = drivers(ctx).insert({
      id: ctx.store.newId(),
      org_id: currentMembership(request).org_id,
      full_name: body.full_name,
      phone: body.phone ?? null,
      email: body.email ?? null,
      license_number: body.license_number,
      license_expiry: body.license_expiry ?? null,
      status: body.status ?? 'active',
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(driverView(driver));
  });

  app.put<{ Params: DriverParams }>(`${BASE}/drivers/:driverId`, WRITE, async (request) => {
    const driver = driverOf(ctx, currentMembership(request).org_id, request.params.driverId);
    const body = parseInput(DriverFields, request.body);
    const status = body.status ?? driver.status;
    if (status !== 'active' && assignments(ctx).first({ driver_id: driver.id, status: 'active' })) {
      throw badRequest('End the driver\u2019s active assignment before changing their status.');
    }
    return driverView(
      drivers(ctx).update(driver.id, {
        full_name: body.full_name,
        phone: body.phone ?? null,
        email: body.email ?? null,
        license_number: body.license_number,
        license_expiry: body.license_expiry ?? null,
        status,
      }),
    );
  });
}
