import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { trackingEvents, vehicleOf, vehicles, type TrackingRecord } from './records.ts';

// Positions reported by the vehicles' devices: the latest of each vehicle, a vehicle's trail,
// and the call a device (or a driver's phone) reports with.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };
type VehicleParams = OrgParams & { vehicleId: string };

const EventBody = z.object({
  vehicle_id: field.id(),
  latitude: z.number({ error: 'must be a number' }).min(-90).max(90),
  longitude: z.number({ error: 'must be a number' }).min(-180).max(180),
  speed_kmh: z.number({ error: 'must be a number' }).min(0).max(400).optional(),
  odometer_km: z.number({ error: 'must be a number' }).int().min(0).nullable().optional(),
  engine_on: z.boolean({ error: 'must be true or false' }).optional(),
  event_type: field.blankless(field.text(40)),
  recorded_at: field.blankless(z.iso.datetime({ offset: true, error: 'must be an ISO-8601 time' })),
});
const TrailQuery = z.object({
  limit: z.coerce.number().int().min(1).max(500).optional(),
});

const eventView = (event: TrackingRecord) => {
  const { org_id: _org, vehicle_id: _vehicle, ...fields } = event;
  return fields;
};

export function trackingRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('fleet.tracking.read');
  const WRITE = inOrg('fleet.tracking.write');

  app.get<{ Params: OrgParams }>(`${BASE}/tracking/latest`, READ, async (request) => {
    const orgId = currentMembership(request).org_id;
    const latest = new Map<string, TrackingRecord>();
    for (const event of trackingEvents(ctx).where(
      { org_id: orgId },
      { orderBy: ['recorded_at'] },
    )) {
      latest.set(event.vehicle_id, event);
    }
    return [...latest.values()]
      .map((event) => ({
        vehicle_id: event.vehicle_id,
        registration_number: vehicles(ctx).get(event.vehicle_id)?.registration_number ?? '',
        recorded_at: event.recorded_at,
        latitude: event.latitude,
        longitude: event.longitude,
        speed_kmh: event.speed_kmh,
        engine_on: event.engine_on,
      }))
      .sort((a, b) => a.registration_number.localeCompare(b.registration_number));
  });

  app.get<{ Params: VehicleParams }>(`${BASE}/tracking/:vehicleId`, READ, async (request) => {
    const query = parseInput(TrailQuery, request.query, 'query');
    const vehicle = vehicleOf(ctx, currentMembership(request).org_id, request.params.vehicleId);
    return trackingEvents(ctx)
      .where(
        { vehicle_id: vehicle.id },
        { orderBy: [['recorded_at', 'desc']], limit: query.limit ?? 50 },
      )
      .map(eventView);
  });

  app.post<{ Params: OrgParams }>(`${BASE}/tracking`, WRITE, async (request, reply) => {
    const body = parseInput(EventBody, request.body);
    const vehicle = vehicleOf(ctx, currentMembership(request).org_id, body.vehicle_id);
    const event = ctx.store.transaction(() => {
      const saved = trackingEvents(ctx).insert({
        id: ctx.store.newId(),
        org_id: vehicle.org_id,
        vehicle_id: vehicle.id,
        recorded_at: body.recorded_at ? new Date(body.recorded_at).toISOString() : ctx.clock.iso(),
        latitude: body.latitude,
        longitude: body.longitude,
        speed_kmh: body.speed_kmh ?? 0,
        odometer_km: body.odometer_km ?? null,
        engine_on: body.engine_on ?? (body.speed_kmh ?? 0) > 0,
        event_type: body.event_type ?? 'position',
      });
      if (body.odometer_km != null && body.odometer_km > vehicle.odometer_km) {
        vehicles(ctx).update(vehicle.id, { odometer_km: body.odometer_km });
      }
      return saved;
    });
    return reply.code(201).send(eventView(event));
  });
}
