import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  BASE,
  countries,
  districts,
  facilities,
  ownRecord,
  regions,
  withoutOrg,
  zones,
  type IdParams,
  type NamedRecord,
  type OrgParams,
} from './records.ts';
import { TANZANIA } from './tanzania.ts';

// The geography of each organisation: countries, their zones, the zones' regions and the
// regions' districts. A level that still has children (or facilities) is not deleted.

type Level = 'country' | 'zone' | 'region' | 'district';

interface LevelInfo {
  path: string;
  label: string;
  plural: string;
  table: (ctx: ServiceContext) => ReturnType<typeof countries>;
  parent: { field: string; level: Level } | null;
  child: { level: Level; field: string } | null;
}

const LEVELS: Record<Level, LevelInfo> = {
  country: {
    path: 'countries',
    label: 'country',
    plural: 'zones',
    table: countries,
    parent: null,
    child: { level: 'zone', field: 'country_id' },
  },
  zone: {
    path: 'zones',
    label: 'zone',
    plural: 'regions',
    table: zones as unknown as LevelInfo['table'],
    parent: { field: 'country_id', level: 'country' },
    child: { level: 'region', field: 'zone_id' },
  },
  region: {
    path: 'regions',
    label: 'region',
    plural: 'districts',
    table: regions as unknown as LevelInfo['table'],
    parent: { field: 'zone_id', level: 'zone' },
    child: { level: 'district', field: 'region_id' },
  },
  district: {
    path: 'districts',
    label: 'district',
    plural: 'facilities',
    table: districts as unknown as LevelInfo['table'],
    parent: { field: 'region_id', level: 'region' },
    child: null,
  },
};

const NameBody = z.object({ name: field.text(200) });
const Coordinates = z.object({
  latitude: field.blankless(z.number({ error: 'must be a number' }).min(-90).max(90)),
  longitude: field.blankless(z.number({ error: 'must be a number' }).min(-180).max(180)),
});

type GeoRecord = NamedRecord & Record<string, unknown>;

function refuseDuplicate(
  ctx: ServiceContext,
  info: LevelInfo,
  orgId: string,
  name: string,
  parentId: string | null,
  exceptId?: string,
) {
  const clash = info
    .table(ctx)
    .where({ org_id: orgId, name } as never)
    .find(
      (one) =>
        one.id !== exceptId &&
        (info.parent === null || (one as GeoRecord)[info.parent.field] === parentId),
    );
  if (clash) throw conflict(`A ${info.label} named "${name}" already exists here.`);
}

function childCount(ctx: ServiceContext, info: LevelInfo, orgId: string, id: string): number {
  if (info.child === null) return facilities(ctx).count({ org_id: orgId, district_id: id });
  return LEVELS[info.child.level]
    .table(ctx)
    .count({ org_id: orgId, [info.child.field]: id } as never);
}

export function geographyRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const WRITE = inOrg('sanarel.settings.write');
  for (const level of Object.keys(LEVELS) as Level[]) {
    const info = LEVELS[level];
    const parent = info.parent;
    const ParentQuery = z.object(parent ? { [parent.field]: field.optionalText(200) } : {});
    const CreateBody = parent
      ? NameBody.extend({ [parent.field]: field.id() }).extend(Coordinates.shape)
      : NameBody;
    const UpdateBody = NameBody.extend(Coordinates.partial().shape);

    const parentOf = (orgId: string, body: Record<string, unknown>): string | null => {
      if (!parent) return null;
      const id = String(body[parent.field]);
      ownRecord(LEVELS[parent.level].table(ctx).get(id), orgId, parent.level, parent.field);
      return id;
    };

    // Reading the geography is open to every member: the facility forms need it.
    app.get<{ Params: OrgParams }>(`${BASE}/${info.path}`, inOrg('member'), async (request) => {
      const query = parseInput(ParentQuery, request.query, 'query') as Record<string, string>;
      const orgId = currentMembership(request).org_id;
      const parentId = parent ? query[parent.field] : undefined;
      return info
        .table(ctx)
        .where(
          { org_id: orgId, ...(parent && parentId ? { [parent.field]: parentId } : {}) } as never,
          { orderBy: ['name'] },
        )
        .map(withoutOrg);
    });

    app.post<{ Params: OrgParams }>(`${BASE}/${info.path}`, WRITE, async (request, reply) => {
      const body = parseInput(CreateBody, request.body) as Record<string, unknown> & {
        name: string;
      };
      const orgId = currentMembership(request).org_id;
      const parentId = parentOf(orgId, body);
      refuseDuplicate(ctx, info, orgId, body.name, parentId);
      const record = info.table(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name: body.name,
        created_at: ctx.clock.iso(),
        ...(parent ? { [parent.field]: parentId } : {}),
        ...(level === 'region'
          ? { latitude: body.latitude ?? null, longitude: body.longitude ?? null }
          : {}),
      } as NamedRecord);
      return reply.code(201).send(withoutOrg(record));
    });

    app.put<{ Params: IdParams }>(`${BASE}/${info.path}/:id`, WRITE, async (request) => {
      const orgId = currentMembership(request).org_id;
      const current = ownRecord(info.table(ctx).get(request.params.id), orgId, info.label);
      const body = parseInput(UpdateBody, request.body);
      const parentId = parent ? String((current as GeoRecord)[parent.field]) : null;
      refuseDuplicate(ctx, info, orgId, body.name, parentId, current.id);
      const patch: Record<string, unknown> = { name: body.name };
      if (level === 'region') {
        if (body.latitude !== undefined) patch.latitude = body.latitude;
        if (body.longitude !== undefined) patch.longitude = body.longitude;
      }
      return withoutOrg(info.table(ctx).update(current.id, patch));
    });

    app.delete<{ Params: IdParams }>(`${BASE}/${info.path}/:id`, WRITE, async (request, reply) => {
      const orgId = currentMembership(request).org_id;
      const current = ownRecord(info.table(ctx).get(request.params.id), orgId, info.label);
      const children = childCount(ctx, info, orgId, current.id);
      if (children > 0) {
        throw conflict(
          `The ${info.label} "${current.name}" still has ${String(children)} ${info.plural}; ` +
            `delete or move them first.`,
        );
      }
      info.table(ctx).delete(current.id);
      return reply.code(204).send();
    });
  }

  app.post<{ Params: OrgParams }>(`${BASE}/geo/seed-tanzania`, WRITE, async (request) =>
    seedTanzania(ctx, currentMembership(request).org_id),
  );
}

/**
 * Adds Tanzania with its zones, regions and districts, keeping whatever is already there: a
 * second run adds nothing. Answers how many of each were added.
 */
export function seedTanzania(ctx: ServiceContext, orgId: string) {
  return ctx.store.transaction(() => {
    const added = { countries: 0, zones: 0, regions: 0, districts: 0 };
    const now = ctx.clock.iso();
    const ensure = <T extends NamedRecord>(
      table: { first: (f: never) => T | undefined; insert: (r: T) => T },
      filter: Record<string, unknown>,
      extra: Record<string, unknown>,
      count: keyof typeof added,
    ): T => {
      const found = table.first({ org_id: orgId, ...filter } as never);
      if (found) return found;
      added[count] += 1;
      return table.insert({
        id: ctx.store.newId(),
        org_id: orgId,
        created_at: now,
        ...filter,
        ...extra,
      } as unknown as T);
    };
    const country = ensure(countries(ctx), { name: 'Tanzania' }, {}, 'countries');
    for (const { zone: zoneName, regions: regionSeeds } of TANZANIA) {
      const zone = ensure(zones(ctx), { name: zoneName, country_id: country.id }, {}, 'zones');
      for (const seed of regionSeeds) {
        const region = ensure(
          regions(ctx),
          { name: seed.name, zone_id: zone.id },
          { latitude: seed.latitude, longitude: seed.longitude },
          'regions',
        );
        for (const name of seed.districts) {
          ensure(districts(ctx), { name, region_id: region.id }, {}, 'districts');
        }
      }
    }
    return added;
  });
}
