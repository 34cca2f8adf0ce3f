import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  FUEL_TYPES,
  NO_INSURANCE,
  VEHICLE_STATUSES,
  assignments,
  maintenanceJobs,
  trackingEvents,
  vehicleOf,
  vehicleView,
  vehicles,
  type VehicleRecord,
} from './records.ts';

// The fleet's vehicles: the register with its filters, one vehicle, adding, editing (or only
// changing the status) and removing.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };
type VehicleParams = OrgParams & { vehicleId: string };

export const registration = () =>
  field
    .text(20)
    .transform((value) => value.replace(/\s+/g, ' ').toUpperCase())
    .refine(
      (value) => /^[A-Z0-9 -]+$/.test(value),
      'may hold only letters, digits, spaces and dashes',
    );
export const vehicleYear = () =>
  z
    .number({ error: 'must be a whole number' })
    .int('must be a whole number')
    .min(1990, 'must be between 1990 and 2099')
    .max(2099, 'must be between 1990 and 2099');
export const odometer = () =>
  z
    .number({ error: 'must be a whole number of kilometres' })
    .int('must be a whole number of kilometres')
    .min(0, 'must not be negative')
    .max(10_000_000, 'is too large');

const VehicleFields = z.object({
  registration_number: registration(),
  vin: field.blankless(field.text(40)),
  make: field.text(80),
  model: field.text(80),
  year: vehicleYear().nullable().optional(),
  color: field.blankless(field.text(40)),
  fuel_type: field.blankless(field.oneOf(FUEL_TYPES)),
  odometer_km: odometer().nullable().optional(),
  insurance_policy_id: field.blankless(field.text(80)),
});

const StatusOnly = z.object({ status: field.oneOf(VEHICLE_STATUSES) }).strict();
const ListQuery = z.object({ status: field.optionalText(40) });

/** Refuses a registration another vehicle of the organisation already has. */
export function registrationTaken(
  ctx: ServiceContext,
  orgId: string,
  registrationNumber: string,
  exceptId?: string,
): boolean {
  const same = vehicles(ctx).first({ org_id: orgId, registration_number: registrationNumber });
  return same !== undefined && same.id !== exceptId;
}

/** A new vehicle record from checked fields. */
export function newVehicle(
  ctx: ServiceContext,
  orgId: string,
  fields: z.infer<typeof VehicleFields>,
): VehicleRecord {
  const now = ctx.clock.iso();
  return {
    id: ctx.store.newId(),
    org_id: orgId,
    registration_number: fields.registration_number,
    vin: fields.vin ?? null,
    chassis_number: null,
    make: fields.make,
    model: fields.model,
    year: fields.year ?? null,
    color: fields.color ?? null,
    fuel_type: fields.fuel_type ?? 'diesel',
    odometer_km: fields.odometer_km ?? 0,
    insurance_policy_id: fields.insurance_policy_id ?? null,
    status: 'active',
    insurance_status: 'unknown',
    ...NO_INSURANCE,
    created_at: now,
    updated_at: now,
  };
}

export function vehicleRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('fleet.vehicles.read');
  const WRITE = inOrg('fleet.vehicles.write');

  app.get<{ Params: OrgParams }>(`${BASE}/vehicles`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    return vehicles(ctx)
      .where(
        {
          org_id: currentMembership(request).org_id,
          ...(query.status ? { status: query.status as never } : {}),
        },
        { orderBy: ['registration_number'] },
      )
      .map(vehicleView);
  });

  app.get<{ Params: VehicleParams }>(`${BASE}/vehicles/:vehicleId`, READ, async (request) =>
    vehicleView(vehicleOf(ctx, currentMembership(request).org_id, request.params.vehicleId)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/vehicles`, WRITE, async (request, reply) => {
    const body = parseInput(VehicleFields, request.body);
    const orgId = currentMembership(request).org_id;
    if (registrationTaken(ctx, orgId, body.registration_number)) {
      throw conflict('A vehicle with this registration number is already in the fleet.');
    }
    const vehicle = vehicles(ctx).insert(newVehicle(ctx, orgId, body));
    return reply.code(201).send(vehicleView(vehicle));
  });

  app.put<{ Params: VehicleParams }>(`${BASE}/vehicles/:vehicleId`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const vehicle = vehicleOf(ctx, orgId, request.params.vehicleId);
    const only = StatusOnly.safeParse(request.body);
    if (only.success) {
      return vehicleView(
        vehicles(ctx).update(vehicle.id, { status: only.data.status, updated_at: ctx.clock.iso() }),
      );
    }
    const body = parseInput(VehicleFields, request.body);
    if (registrationTaken(ctx, orgId, body.registration_number, vehicle.id)) {
      throw conflict('A vehicle with this registration number is already in the fleet.');
    }
    return vehicleView(
      vehicles(ctx).update(vehicle.id, {
        registration_number: body.registration_number,
        vin: body.vin ?? null,
        make: body.make,
        model: body.model,
        year: body.year ?? null,
        color: body.color ?? null,
        fuel_type: body.fuel_type ?? vehicle.fuel_type,
        odometer_km: body.odometer_km ?? vehicle.odometer_km,
        insurance_policy_id: body.insurance_policy_id ?? null,
        updated_at: ctx.clock.iso(),
      }),
    );
  });

  app.delete<{ Params: VehicleParams }>(
    `${BASE}/vehicles/:vehicleId`,
    WRITE,
    async (request, reply) => {
      const vehicle = vehicleOf(ctx, currentMembership(request).org_id, request.params.vehicleId);
      if (assignments(ctx).first({ vehicle_id: vehicle.id, status: 'active' })) {
        throw badRequest('End the vehicle\u2019s active assignment before removing it.');
      }
      ctx.store.transaction(() => {
        maintenanceJobs(ctx).deleteWhere({ vehicle_id: vehicle.id });
        trackingEvents(ctx).deleteWhere({ vehicle_id: vehicle.id });
        assignments(ctx).deleteWhere({ vehicle_id: vehicle.id });
        vehicles(ctx).delete(vehicle.id);
      });
      return reply.code(204).send();
    },
  );
}
