import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay, dayAt } from '../../core/dates.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  CURRENCIES,
  MAINTENANCE_STATUSES,
  MAINTENANCE_TYPES,
  maintenanceJobs,
  maintenanceView,
  vehicleOf,
  vehicles,
  type MaintenanceRecord,
} from './records.ts';

// Maintenance jobs: scheduled, in progress, completed or cancelled. While a job of a vehicle is
// in progress the vehicle's status is "maintenance"; it is active again once none is.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };
type JobParams = OrgParams & { jobId: string };

const CreateBody = z.object({
  vehicle_id: field.id(),
  maintenance_type: field.blankless(field.oneOf(MAINTENANCE_TYPES)),
  description: field.text(2000),
  cost: z
    .number({ error: 'must be an amount' })
    .min(0, 'must not be negative')
    .max(1e12, 'is too large')
    .nullable()
    .optional(),
  currency: field.blankless(field.oneOf(CURRENCIES)),
  scheduled_date: field.blankless(calendarDay()),
  vendor: field.blankless(field.text(200)),
  notes: field.blankless(field.text(2000)),
});
const StatusBody = z.object({ status: field.oneOf(MAINTENANCE_STATUSES) });
const ListQuery = z.object({ vehicle_id: field.optionalText(200), status: field.optionalText(40) });

/** Puts the vehicle's status in step with its jobs in progress. */
function syncVehicleStatus(ctx: ServiceContext, vehicleId: string): void {
  const vehicle = vehicles(ctx).get(vehicleId);
  if (!vehicle || vehicle.status === 'decommissioned') return;
  const busy = maintenanceJobs(ctx).first({ vehicle_id: vehicleId, status: 'in_progress' });
  const status = busy ? 'maintenance' : 'active';
  if (vehicle.status !== status) vehicles(ctx).update(vehicleId, { status });
}

export function maintenanceRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('fleet.maintenance.read');
  const WRITE = inOrg('fleet.maintenance.write');

  app.get<{ Params: OrgParams }>(`${BASE}/maintenance`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    return maintenanceJobs(ctx)
      .where(
        {
          org_id: currentMembership(request).org_id,
          ...(query.vehicle_id ? { vehicle_id: query.vehicle_id } : {}),
        },
        { orderBy: [['created_at', 'desc']] },
      )
      .filter((job) => !query.status || job.status === query.status)
      .map((job) => maintenanceView(ctx, job));
  });

  app.post<{ Params: OrgParams }>(`${BASE}/maintenance`, WRITE, async (request, reply) => {
    const body = parseInput(CreateBody, request.body);
    const orgId = currentMembership(request).org_id;
    const vehicle = vehicleOf(ctx, orgId, body.vehicle_id);
    if (vehicle.status === 'decommissioned') {
      throw badRequest('A decommissioned vehicle cannot be scheduled for maintenance.');
    }
    const job = maintenanceJobs(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      vehicle_id: vehicle.id,
      maintenance_type: body.maintenance_type ?? 'routine',
      status: 'scheduled',
      description: body.description,
      cost: body.cost ?? null,
      currency: body.currency ?? 'TZS',
      scheduled_date: body.scheduled_date ?? null,
      completed_date: null,
      vendor: body.vendor ?? null,
      odometer_at_service: null,
      notes: body.notes ?? null,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(maintenanceView(ctx, job));
  });

  app.put<{ Params: JobParams }>(`${BASE}/maintenance/:jobId`, WRITE, async (request) => {
    const body = parseInput(StatusBody, request.body);
    const job = maintenanceJobs(ctx).get(request.params.jobId);
    if (!job || job.org_id !== currentMembership(request).org_id) {
      throw notFound('No maintenance job of this organization has this id.');
    }
    if (job.status === 'completed' || job.status === 'cancelled') {
      throw badRequest(`This job is ${job.status} and can no longer change.`);
    }
    const patch: Partial<MaintenanceRecord> = { status: body.status };
    if (body.status === 'completed') {
      patch.completed_date = dayAt(ctx.clock.date(), 180);
      patch.odometer_at_service = vehicles(ctx).get(job.vehicle_id)?.odometer_km ?? null;
    }
    const updated = ctx.store.transaction(() => {
      const saved = maintenanceJobs(ctx).update(job.id, patch);
      syncVehicleStatus(ctx, job.vehicle_id);
      return saved;
    });
    return maintenanceView(ctx, updated);
  });
}
