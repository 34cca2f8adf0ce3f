import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';

// Offline sync: each device pushes its changes and pulls the changes its user's other devices made.

interface SyncChange {
  id: string;
  seq: number;
  user_id: string;
  device_id: string;
  entity_type: string;
  entity_id: string;
  operation: 'create' | 'update' | 'delete';
  data: unknown;
  client_timestamp: string | null;
  server_timestamp: string;
}

interface SyncDevice {
  /** user id + ":" + device id */
  id: string;
  user_id: string;
  device_id: string;
  last_push_at: string | null;
  last_pull_at: string | null;
}

const changes = (ctx: ServiceContext) =>
  ctx.store.collection<SyncChange>('sync_changes', {
    indexes: [['user_id', 'server_timestamp'], ['seq']],
  });
const devices = (ctx: ServiceContext) => ctx.store.collection<SyncDevice>('sync_devices');

const PushBody = z.object({
  device_id: field.id(),
  changes: z
    .array(
      z.object({
        entity_type: field.text(100),
        entity_id: field.id(),
        operation: field.oneOf(['create', 'update', 'delete']),
        data: z.unknown().optional(),
        client_timestamp: z.string().optional(),
      }),
      { error: 'must be a list of changes' },
    )
    .max(1000, 'may hold at most 1000 changes at once'),
});
const PullQuery = z.object({
  device_id: field.id(),
  last_sync_at: z.string().optional(),
  limit: z.coerce.number().int().min(1).max(1000).optional(),
});

function device(ctx: ServiceContext, userId: string, deviceId: string): SyncDevice {
  const id = `${userId}:${deviceId}`;
  return (
    devices(ctx).get(id) ??
    devices(ctx).insert({
      id,
      user_id: userId,
      device_id: deviceId,
      last_push_at: null,
      last_pull_at: null,
    })
  );
}

function sinceTime(value: string | undefined): number {
  if (!value) return 0;
  const time = Date.parse(value);
  if (Number.isNaN(time))
    throw badRequest('The field "last_sync_at" must be a date and time in ISO-8601 form.');
  return time;
}

function pendingFor(
  ctx: ServiceContext,
  userId: string,
  deviceId: string,
  since: number,
): SyncChange[] {
  return changes(ctx).where(
    {
      user_id: userId,
      device_id: { ne: deviceId },
      server_timestamp: { gt: new Date(since).toISOString() },
    },
    { orderBy: ['seq'] },
  );
}

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: { deviceId: string } }>('/sync/status/:deviceId', async (request) => {
    const user = currentUser(request);
    const known = device(ctx, user.id, request.params.deviceId);
    const since = known.last_pull_at ? Date.parse(known.last_pull_at) : 0;
    return {
      device_id: known.device_id,
      last_push_at: known.last_push_at,
      last_sync_at: known.last_pull_at,
      pending_changes: pendingFor(ctx, user.id, known.device_id, since).length,
      server_time: ctx.clock.iso(),
    };
  });

  app.get('/sync/pull', async (request) => {
    const user = currentUser(request);
    const query = parseInput(PullQuery, request.query, 'query');
    const limit = query.limit ?? 100;
    const pending = pendingFor(ctx, user.id, query.device_id, sinceTime(query.last_sync_at));
    const page = pending.slice(0, limit);
    const serverTime = ctx.clock.iso();
    const known = device(ctx, user.id, query.device_id);
    devices(ctx).update(known.id, { last_pull_at: serverTime });
    return {
      changes: page.map(({ id: _id, user_id: _user, ...change }) => change),
      has_more: pending.length > page.length,
      server_time: serverTime,
    };
  });

  app.post('/sync/push', async (request) => {
    const user = currentUser(request);
    const body = parseInput(PushBody, request.body);
    const serverTime = ctx.clock.iso();
    ctx.store.transaction(() => {
      let seq = changes(ctx).first({}, { orderBy: [['seq', 'desc']] })?.seq ?? 0;
      for (const change of body.changes) {
        seq += 1;
        changes(ctx).insert({
          id: ctx.store.newId(),
          seq,
          user_id: user.id,
          device_id: body.device_id,
          entity_type: change.entity_type,
          entity_id: change.entity_id,
          operation: change.operation,
          data: change.data ?? null,
          client_timestamp: change.client_timestamp ?? null,
          server_timestamp: serverTime,
        });
      }
    });
    const known = device(ctx, user.id, body.device_id);
    devices(ctx).update(known.id, { last_push_at: serverTime });
    return { accepted: body.changes.length, rejected: 0, server_time: serverTime };
  });
}

export const syncArea: Area = { name: 'sync', routes: { api: routes } };
