import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { districts, facilities, facilityTypes, regions } from './records.ts';

// Control calls of the equipment service: many facilities in one go, for benchmarks of the map.

const FacilitiesBody = z.object({
  org_id: field.id().optional(),
  count: z.number().int().min(1).max(20_000),
});

export function sanarelControlRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/control/sanarel/facilities', async (request, reply) => {
    const body = parseInput(FacilitiesBody, request.body);
    const orgId = body.org_id ?? districts(ctx).all()[0]?.org_id;
    const places = orgId === undefined ? [] : districts(ctx).where({ org_id: orgId });
    if (orgId === undefined || places.length === 0) {
      throw notFound('The organisation has no districts; seed its geography first.');
    }
    const centres = new Map(
      regions(ctx)
        .where({ org_id: orgId })
        .map((region) => [region.id, [region.latitude ?? -6.4, region.longitude ?? 35.7]]),
    );
    const types = facilityTypes(ctx).where({ org_id: orgId });
    const started = performance.now();
    ctx.store.transaction(() => {
      for (let index = 0; index < body.count; index += 1) {
        const district = places[index % places.length];
        if (district === undefined) continue;
        const [lat = -6.4, lng = 35.7] = centres.get(district.region_id) ?? [];
        // Spread around the region's centre on a fixed pattern, up to about 0.6 degrees away.
        const angle = index * 2.399963;
        const reach = 0.6 * Math.sqrt(((index * 7919) % 1000) / 1000);
        facilities(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          name: `${district.name} Health Centre ${String(index + 1)}`,
          code: `HC-${String(index + 1).padStart(5, '0')}`,
          district_id: district.id,
          type_id: types[index % Math.max(types.length, 1)]?.id ?? null,
          ownership: index % 3 === 0 ? 'PRIVATE' : 'PUBLIC',
          address: null,
          phone: null,
          email: null,
          latitude: Number((lat + reach * Math.sin(angle)).toFixed(6)),
          longitude: Number((lng + reach * Math.cos(angle)).toFixed(6)),
          created_at: ctx.clock.iso(),
        });
      }
    });
    return reply.code(201).send({
      org_id: orgId,
      inserted: body.count,
      duration_ms: Math.round(performance.now() - started),
    });
  });
}
