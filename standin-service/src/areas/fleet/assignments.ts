import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { assignmentView, assignments, driverOf, vehicleOf } from './records.ts';

// Who drives which vehicle: an assignment starts active and ends completed. A vehicle and a
// driver have at most one active assignment each.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };
type AssignmentParams = OrgParams & { assignmentId: string };

const CreateBody = z.object({
  vehicle_id: field.id(),
  driver_id: field.id(),
  notes: field.blankless(field.text(2000)),
});
const EndBody = z.object({ notes: field.blankless(field.text(2000)) });
const ListQuery = z.object({
  status: field.optionalText(40),
  vehicle_id: field.optionalText(200),
  driver_id: field.optionalText(200),
});

export function assignmentRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('fleet.assignments.read');
  const WRITE = inOrg('fleet.assignments.write');

  app.get<{ Params: OrgParams }>(`${BASE}/assignments`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    return assignments(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: [['started_at', 'desc']] })
      .filter(
        (one) =>
          (!query.status || one.status === query.status) &&
          (!query.vehicle_id || one.vehicle_id === query.vehicle_id) &&
          (!query.driver_id || one.driver_id === query.driver_id),
      )
      .map((one) => assignmentView(ctx, one));
  });

  app.post<{ Params: OrgParams }>(`${BASE}/assignments`, WRITE, async (request, reply) => {
    const body = parseInput(CreateBody, request.body);
    const orgId = currentMembership(request).org_id;
    const vehicle = vehicleOf(ctx, orgId, body.vehicle_id);
    const driver = driverOf(ctx, orgId, body.driver_id);
    if (vehicle.status !== 'active') throw badRequest('Only an active vehicle can be assigned.');
    if (driver.status !== 'active') throw badRequest('Only an active driver can be assigned.');
    if (assignments(ctx).first({ vehicle_id: vehicle.id, status: 'active' })) {
      throw conflict(`${vehicle.registration_number} is already assigned to a driver.`);
    }
    if (assignments(ctx).first({ driver_id: driver.id, status: 'active' })) {
      throw conflict(`${driver.full_name} is already driving another vehicle.`);
    }
    const created = assignments(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      vehicle_id: vehicle.id,
      driver_id: driver.id,
      status: 'active',
      started_at: ctx.clock.iso(),
      ended_at: null,
      notes: body.notes ?? null,
    });
    return reply.code(201).send(assignmentView(ctx, created));
  });

  app.put<{ Params: AssignmentParams }>(
    `${BASE}/assignments/:assignmentId/end`,
    WRITE,
    async (request) => {
      const body = parseInput(EndBody, request.body);
      const one = assignments(ctx).get(request.params.assignmentId);
      if (!one || one.org_id !== currentMembership(request).org_id) {
        throw notFound('No assignment of this organization has this id.');
      }
      if (one.status !== 'active') throw badRequest('This assignment has already ended.');
      const notes = body.notes ? [one.notes, body.notes].filter(Boolean).join('\n') : one.notes;
      return assignmentView(
        ctx,
        assignments(ctx).update(one.id, { status: 'completed', ended_at: ctx.clock.iso(), notes }),
      );
    },
  );
}
