import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';

// Places each signed-in user shared once, kept to share again.

export interface SavedLocationRecord {
  id: string;
  user_id: string;
  label: string;
  lat: number;
  lng: number;
  created_at: string;
  updated_at: string;
}

export const savedLocations = (ctx: ServiceContext) =>
  ctx.store.collection<SavedLocationRecord>('saved_locations', {
    indexes: [['user_id', 'updated_at']],
  });

const coordinate = (limit: number) =>
  z
    .number({ error: 'must be a number' })
    .min(-limit, `must be between -${limit} and ${limit}`)
    .max(limit, `must be between -${limit} and ${limit}`);

const NewLocationBody = z.object({
  label: field.text(200),
  lat: coordinate(90),
  lng: coordinate(180),
});
const EditBody = z.object({ label: field.text(200) });
export type NewLocation = z.input<typeof NewLocationBody>;

export const locationView = (record: SavedLocationRecord) => ({
  id: record.id,
  label: record.label,
  lat: record.lat,
  lng: record.lng,
  updated_at: record.updated_at,
});

export function saveLocation(
  ctx: ServiceContext,
  userId: string,
  input: NewLocation,
): SavedLocationRecord {
  const body = parseInput(NewLocationBody, input);
  const now = ctx.clock.iso();
  return savedLocations(ctx).insert({
    id: ctx.store.newId(),
    user_id: userId,
    ...body,
    created_at: now,
    updated_at: now,
  });
}

function ownLocation(ctx: ServiceContext, userId: string, id: string): SavedLocationRecord {
  const found = savedLocations(ctx).get(id);
  if (!found || found.user_id !== userId) throw notFound('No saved location of yours has this id.');
  return found;
}

type LocationParams = { locationId: string };

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  // Most recently saved or renamed first.
  app.get('/locations', async (request) =>
    savedLocations(ctx)
      .where({ user_id: currentUser(request).id }, { orderBy: [['updated_at', 'desc']] })
      .map(locationView),
  );

  app.post('/locations', async (request, reply) => {
    const saved = saveLocation(ctx, currentUser(request).id, request.body as NewLocation);
    return reply.code(201).send(locationView(saved));
  });

  app.put<{ Params: LocationParams }>('/locations/:locationId', async (request) => {
    const body = parseInput(EditBody, request.body);
    const found = ownLocation(ctx, currentUser(request).id, request.params.locationId);
    return locationView(
      savedLocations(ctx).update(found.id, { label: body.label, updated_at: ctx.clock.iso() }),
    );
  });

  app.delete<{ Params: LocationParams }>('/locations/:locationId', async (request, reply) => {
    const found = ownLocation(ctx, currentUser(request).id, request.params.locationId);
    savedLocations(ctx).delete(found.id);
    return reply.code(204).send();
  });
}

export const locationsArea: Area = {
  name: 'locations',
  routes: { api: routes },
};
