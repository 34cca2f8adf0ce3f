import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { installations } from './installations.ts';
import {
  BASE,
  OWNERSHIPS,
  districts,
  facilities,
  facilityTypes,
  nameOf,
  ownRecord,
  regions,
  withoutOrg,
  zones,
  type FacilityRecord,
  type IdParams,
  type OrgParams,
} from './records.ts';

// Health facilities, each in a district, with their type, ownership and coordinates.

export const latitude = () =>
  z
    .number({ error: 'must be a number' })
    .min(-90, 'must be between -90 and 90')
    .max(90, 'must be between -90 and 90');
export const longitude = () =>
  z
    .number({ error: 'must be a number' })
    .min(-180, 'must be between -180 and 180')
    .max(180, 'must be between -180 and 180');

const FacilityBody = z.object({
  name: field.text(200),
  code: field.blankless(field.text(50)),
  district_id: field.id(),
  type_id: field.blankless(field.id()),
  ownership: field.blankless(field.oneOf(OWNERSHIPS)),
  address: field.blankless(field.text(500)),
  phone: field.blankless(field.text(40)),
  email: field.blankless(field.email()),
  latitude: field.blankless(latitude()),
  longitude: field.blankless(longitude()),
});

const ListQuery = field.pageQuery(20, 100).extend({
  search: field.optionalText(200),
  district_id: field.optionalText(200),
  type_id: field.optionalText(200),
  ownership: field.optionalText(20),
});

export function facilityView(ctx: ServiceContext, facility: FacilityRecord) {
  const orgId = facility.org_id;
  const district = districts(ctx).get(facility.district_id);
  const region = district ? regions(ctx).get(district.region_id) : undefined;
  const zone = region ? zones(ctx).get(region.zone_id) : undefined;
  return {
    ...withoutOrg(facility),
    district_name: nameOf(district, orgId),
    region_name: nameOf(region, orgId),
    zone_name: nameOf(zone, orgId),
    type_name: nameOf(
      facility.type_id ? facilityTypes(ctx).get(facility.type_id) : undefined,
      orgId,
    ),
  };
}

export const facilityOf = (ctx: ServiceContext, orgId: string, id: string, field?: string) =>
  ownRecord(facilities(ctx).get(id), orgId, 'facility', field);

function checked(ctx: ServiceContext, orgId: string, body: z.infer<typeof FacilityBody>) {
  ownRecord(districts(ctx).get(body.district_id), orgId, 'district', 'district_id');
  if (body.type_id)
    ownRecord(facilityTypes(ctx).get(body.type_id), orgId, 'facility type', 'type_id');
  if ((body.latitude == null) !== (body.longitude == null)) {
    throw badRequest('Give both latitude and longitude, or neither.');
  }
  return {
    name: body.name,
    code: body.code ?? null,
    district_id: body.district_id,
    type_id: body.type_id ?? null,
    ownership: body.ownership ?? null,
    address: body.address ?? null,
    phone: body.phone ?? null,
    email: body.email ?? null,
    latitude: body.latitude ?? null,
    longitude: body.longitude ?? null,
  };
}

export function facilityRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('sanarel.facilities.read');
  const WRITE = inOrg('sanarel.facilities.write');

  app.get<{ Params: OrgParams }>(`${BASE}/facilities`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const needle = query.search?.toLowerCase();
    const matching = facilities(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .filter(
        (one) =>
          (!needle ||
            one.name.toLowerCase().includes(needle) ||
            (one.code ?? '').toLowerCase().includes(needle)) &&
          (!query.district_id || one.district_id === query.district_id) &&
          (!query.type_id || one.type_id === query.type_id) &&
          (!query.ownership || one.ownership === query.ownership),
      );
    const start = (query.page - 1) * query.per_page;
    return {
      data: matching.slice(start, start + query.per_page).map((one) => facilityView(ctx, one)),
      total: matching.length,
      page: query.page,
      per_page: query.per_page,
    };
  });

  app.get<{ Params: IdParams }>(`${BASE}/facilities/:id`, READ, async (request) =>
    facilityView(ctx, facilityOf(ctx, currentMembership(request).org_id, request.params.id)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/facilities`, WRITE, async (request, reply) => {
    const orgId = currentMembership(request).org_id;
    const fields = checked(ctx, orgId, parseInput(FacilityBody, request.body));
    const record = facilities(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      created_at: ctx.clock.iso(),
      ...fields,
    });
    return reply.code(201).send(facilityView(ctx, record));
  });

  app.put<{ Params: IdParams }>(`${BASE}/facilities/:id`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = facilityOf(ctx, orgId, request.params.id);
    const fields = checked(ctx, orgId, parseInput(FacilityBody, request.body));
    return facilityView(ctx, facilities(ctx).update(current.id, fields));
  });

  app.delete<{ Params: IdParams }>(`${BASE}/facilities/:id`, WRITE, async (request, reply) => {
    const orgId = currentMembership(request).org_id;
    const current = facilityOf(ctx, orgId, request.params.id);
    const installed = installations(ctx).count({ org_id: orgId, facility_id: current.id });
    if (installed > 0) {
      throw conflict(
        `"${current.name}" has ${String(installed)} installations; delete them first.`,
      );
    }
    facilities(ctx).delete(current.id);
    return reply.code(204).send();
  });
}
