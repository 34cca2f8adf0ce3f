import Fastify, { type FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from './core/context.ts';
import { HttpError, notFound, parseInput } from './core/errors.ts';
import * as field from './core/fields.ts';
import { acceptJson } from './core/http.ts';
import { SERVICE_NAMES } from './core/settings.ts';
import { type UserRecord, userRecords } from './core/users.ts';
import { listCalls } from './areas/calls/index.ts';
import { settlePayment } from './areas/payments.ts';
import { mailControlRoutes } from './areas/mail/index.ts';
import { notificationControlRoutes } from './areas/notifications/index.ts';
import { posControlRoutes } from './areas/pos/index.ts';
import { sanarelControlRoutes } from './areas/sanarel/index.ts';
import { smsControlRoutes } from './areas/sms/index.ts';
import { listOpenSessions } from './areas/remote.ts';
import { seedDemo, seedFixture, FixtureBody } from './seed.ts';

/** Empties every store and log, closes every socket, and puts back the baseline records. */
export function resetService(ctx: ServiceContext, areas: Area[]): void {
  ctx.scheduler.stop();
  ctx.hub.closeAll();
  ctx.store.reset();
  ctx.clock.reset();
  Object.assign(ctx.settings, structuredClone(ctx.settingsAtStart));
  ctx.outbox.clear();
  ctx.activity.clear();
  ctx.faults.clear();
  for (const area of areas) area.baseline?.(ctx);
  ctx.scheduler.start();
}

const ClockBody = z.object({
  advance_ms: z
    .number()
    .int()
    .min(0)
    .max(10 * 365 * 24 * 60 * 60 * 1000)
    .optional(),
  advance_seconds: z
    .number()
    .min(0)
    .max(10 * 365 * 24 * 60 * 60)
    .optional(),
});

/** Host headers the control interface answers to: its own loopback address and port. */
function allowedHosts(ctx: ServiceContext): Set<string> {
  const port = ctx.settings.ports.control;
  return new Set([`localhost:${port}`, `127.0.0.1:${port}`, `[::1]:${port}`]);
}

const WRITES = new Set(['POST', 'PUT', 'PATCH', 'DELETE']);

const FaultBody = z.object({
  service: field.oneOf(SERVICE_NAMES).nullable().optional(),
  method: z.string().trim().toUpperCase().nullable().optional(),
  path: z.string().trim().min(1, 'must not be empty'),
  status: z.number().int().min(100).max(599).nullable().optional(),
  error: z.string().nullable().optional(),
  delay_ms: z.number().int().min(0).max(120_000).optional(),
  times: z.number().int().min(1).nullable().optional(),
});

const EventBody = z.object({
  user_id: field.id().optional(),
  username: z.string().trim().optional(),
  type: z.string().trim().min(1, 'must not be empty'),
  payload: z.unknown().optional(),
  /** Fields placed beside type and payload, for events that carry them at the top level. */
  top_level: z.record(z.string(), z.unknown()).optional(),
});

const SettingsBody = z.object({
  token_ttl_seconds: z.number().int().min(1).optional(),
  code_ttl_seconds: z.number().int().min(1).optional(),
  max_upload_bytes: z.number().int().min(1).optional(),
});

const PaymentSettingsBody = z.object({
  settle_after_ms: z.number().int().min(0).nullable().optional(),
  outcome: field.oneOf(['completed', 'failed', 'expired']).optional(),
  failure_reason: z.string().nullable().optional(),
});

const SettleBody = z.object({
  status: z.string().trim().min(1, 'must not be empty'),
  failure_reason: z.string().nullable().optional(),
});

const PresenceBody = z.object({
  user_id: field.id(),
  status: field.oneOf(['online', 'away', 'do_not_disturb']),
});

function resolveUser(
  ctx: ServiceContext,
  body: { user_id?: string | undefined; username?: string | undefined },
): UserRecord {
  const users = userRecords(ctx.store);
  const user = body.user_id
    ? users.get(body.user_id)
    : body.username
      ? users.first({ username: body.username })
      : undefined;
  if (!user) throw notFound('No such user: give an existing "user_id" or "username".');
  return user;
}

/**
 * The control interface for tests and people: its own loopback port, no authentication, and
 * nothing here is reachable from the client's addresses.
 */
export async function createControlApp(
  ctx: ServiceContext,
  areas: Area[],
): Promise<FastifyInstance> {
  const app = Fastify({ logger: false, bodyLimit: 4 * 1024 * 1024, forceCloseConnections: true });

  // A web page in a local browser can send requests here too. It cannot choose the Host header
  // (which stops DNS rebinding) nor send JSON without a preflight this interface never grants.
  app.addHook('onRequest', async (request, reply) => {
    const host = (request.headers.host ?? '').toLowerCase();
    if (!allowedHosts(ctx).has(host)) {
      return reply
        .code(403)
        .send({ error: 'The control interface answers only on its own loopback address.' });
    }
    const type = (request.headers['content-type'] ?? '').split(';')[0]?.trim().toLowerCase();
    if (WRITES.has(request.method) && type !== 'application/json') {
      return reply.code(415).send({
        error: 'The control interface takes JSON requests only (Content-Type: application/json).',
      });
    }
    return undefined;
  });
  acceptJson(app);

  app.setErrorHandler((error: unknown, _request, reply) => {
    if (error instanceof HttpError)
      return reply.code(error.statusCode).send({ error: error.message });
    const status =
      typeof error === 'object' &&
      error &&
      'statusCode' in error &&
      typeof error.statusCode === 'number'
        ? error.statusCode
        : 500;
    const message = error instanceof Error ? error.message : 'The control request failed.';
    if (status >= 500) console.error('[standin] control request failed:', error);
    return reply.code(status).send({ error: message });
  });
  app.setNotFoundHandler((request, reply) =>
    reply
      .code(404)
      .send({ error: `There is no ${request.method} ${request.url} on the control interface.` }),
  );

  app.get('/control/health', async () => ({ status: 'ok', ports: ctx.settings.ports }));

  app.post('/control/reset', async (_request, reply) => {
    resetService(ctx, areas);
    return reply.code(204).send();
  });

  app.post('/control/seed', async (request) => {
    const body = (request.body ?? {}) as { fixture?: unknown };
    if (body.fixture === 'demo') return seedDemo(ctx);
    return seedFixture(ctx, parseInput(FixtureBody, request.body));
  });

  app.get<{ Querystring: { to?: string; purpose?: string } }>('/control/outbox', async (request) =>
    ctx.outbox.list(request.query),
  );
  app.delete('/control/outbox', async (_request, reply) => {
    ctx.outbox.clear();
    return reply.code(204).send();
  });

  app.post('/control/events', async (request) => {
    const body = parseInput(EventBody, request.body);
    const user = resolveUser(ctx, body);
    const envelope: Record<string, unknown> = { ...body.top_level, type: body.type };
    if (body.payload !== undefined) envelope.payload = body.payload;
    return { delivered: ctx.hub.emitRaw(user.id, envelope) };
  });

  app.get('/control/faults', async () => ctx.faults.list());
  app.post('/control/faults', async (request, reply) => {
    const body = parseInput(FaultBody, request.body);
    const fault = ctx.faults.add({
      service: body.service ?? null,
      method: body.method ?? null,
      path: body.path,
      status: body.status ?? null,
      error: body.error ?? null,
      delay_ms: body.delay_ms ?? 0,
      remaining: body.times ?? null,
    });
    return reply.code(201).send(fault);
  });
  app.delete<{ Params: { id: string } }>('/control/faults/:id', async (request, reply) => {
    if (!ctx.faults.remove(Number(request.params.id))) throw notFound('No fault has this id.');
    return reply.code(204).send();
  });
  app.delete('/control/faults', async (_request, reply) => {
    ctx.faults.clear();
    return reply.code(204).send();
  });

  app.get('/control/clock', async () => ({
    now: ctx.clock.iso(),
    now_ms: ctx.clock.now(),
  }));
  app.post('/control/clock', async (request) => {
    const body = parseInput(ClockBody, request.body);
    const ms = (body.advance_ms ?? 0) + Math.round((body.advance_seconds ?? 0) * 1000);
    ctx.clock.advance(ms);
    return { now: ctx.clock.iso(), now_ms: ctx.clock.now() };
  });
  app.get('/control/jobs', async () => ctx.scheduler.pending());

  app.get('/control/requests', async () => ctx.activity.listRequests());
  app.get('/control/ws-messages', async () => ctx.activity.listSocketMessages());
  app.delete('/control/log', async (_request, reply) => {
    ctx.activity.clear();
    return reply.code(204).send();
  });

  app.get('/control/connections', async () =>
    ctx.hub
      .connectedUsers()
      .map((userId) => ({ user_id: userId, sockets: ctx.hub.socketCount(userId) })),
  );
  app.post('/control/connections/drop', async (request) => {
    const body = parseInput(z.object({ user_id: field.id().optional() }), request.body ?? {});
    return { dropped: ctx.hub.dropConnections(body.user_id) };
  });
  app.get('/control/calls', async () => listCalls(ctx));
  app.get('/control/remote-sessions', async () => listOpenSessions(ctx));
  app.post('/control/presence', async (request) => {
    const body = parseInput(PresenceBody, request.body);
    ctx.hub.choosePresence(body.user_id, body.status);
    return { user_id: body.user_id, status: ctx.hub.presenceOf(body.user_id) };
  });

  app.put('/control/settings', async (request) => {
    const body = parseInput(SettingsBody, request.body);
    if (body.token_ttl_seconds !== undefined) ctx.settings.tokenTtlSeconds = body.token_ttl_seconds;
    if (body.code_ttl_seconds !== undefined) ctx.settings.codeTtlSeconds = body.code_ttl_seconds;
    if (body.max_upload_bytes !== undefined) ctx.settings.maxUploadBytes = body.max_upload_bytes;
    return {
      token_ttl_seconds: ctx.settings.tokenTtlSeconds,
      code_ttl_seconds: ctx.settings.codeTtlSeconds,
      max_upload_bytes: ctx.settings.maxUploadBytes,
    };
  });

  app.post('/control/tokens/expire', async (request) => {
    const body = parseInput(z.object({ user_id: field.id().optional() }), request.body);
    return { expired: ctx.tokens.expire(body.user_id) };
  });

  app.put('/control/payments', async (request) => {
    const body = parseInput(PaymentSettingsBody, request.body);
    const payments = ctx.settings.payments;
    if (body.settle_after_ms !== undefined) payments.settleAfterMs = body.settle_after_ms;
    if (body.outcome !== undefined) payments.outcome = body.outcome;
    if (body.failure_reason !== undefined) payments.failureReason = body.failure_reason;
    return {
      settle_after_ms: payments.settleAfterMs,
      outcome: payments.outcome,
      failure_reason: payments.failureReason,
    };
  });
  app.post<{ Params: { reference: string } }>(
    '/control/payments/:reference/settle',
    async (request) => {
      const body = parseInput(SettleBody, request.body);
      return settlePayment(ctx, request.params.reference, body.status, body.failure_reason ?? null);
    },
  );

  mailControlRoutes(app, ctx);
  notificationControlRoutes(app, ctx);
  posControlRoutes(app, ctx);
  sanarelControlRoutes(app, ctx);
  smsControlRoutes(app, ctx);

  return app;
}
