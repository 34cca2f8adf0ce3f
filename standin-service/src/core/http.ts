import cors from '@fastify/cors';
import Fastify, { type FastifyInstance, type FastifyReply, type FastifyRequest } from 'fastify';
import { maskSecrets, maskUrl } from './activity.ts';
import { bearerToken } from './auth.ts';
import type { ServiceContext } from './context.ts';
import { HttpError, unauthorized } from './errors.ts';
import type { ServiceName } from './settings.ts';
import type { UserRecord } from './users.ts';

declare module 'fastify' {
  interface FastifyContextConfig {
    /** The route answers without a bearer token. */
    public?: boolean;
  }
  interface FastifyRequest {
    user: UserRecord | null;
    startedAt: number;
  }
}

/** The signed-in user of a request on an authenticated route. */
export function currentUser(request: FastifyRequest): UserRecord {
  if (!request.user) throw unauthorized();
  return request.user;
}

export function isAllowedOrigin(ctx: ServiceContext, origin: string | undefined): boolean {
  return !!origin && ctx.settings.allowedOrigins.includes(origin);
}

const sleep = (ms: number): Promise<void> => new Promise((resolve) => setTimeout(resolve, ms));

function statusSentence(status: number, fallback: string): string {
  switch (status) {
    case 413:
      return 'The request is larger than this service accepts.';
    case 415:
      return 'This content type is not accepted here; send JSON.';
    default:
      return fallback;
  }
}

/**
 * A Fastify instance for one of the service's addresses, with the shared contract: CORS for the
 * client's origins, bearer authentication unless a route is public, `{ error }` bodies, request
 * logging for tests and the failures or delays that tests inject.
 */
export async function createServiceApp(
  ctx: ServiceContext,
  service: ServiceName,
): Promise<FastifyInstance> {
  const app = Fastify({ logger: false, bodyLimit: 1024 * 1024, forceCloseConnections: true });
  app.decorateRequest('user', null);
  app.decorateRequest('startedAt', 0);

  app.removeContentTypeParser('application/json');
  app.addContentTypeParser('application/json', { parseAs: 'string' }, (_request, body, done) => {
    const text = typeof body === 'string' ? body : body.toString('utf8');
    if (text.trim() === '') return done(null, undefined);
    try {
      done(null, JSON.parse(text));
    } catch {
      done(new HttpError(400, 'The request body is not valid JSON.'), undefined);
    }
  });

  await app.register(cors, {
    origin: (origin, callback) =>
      callback(null, isAllowedOrigin(ctx, origin) ? (origin ?? false) : false),
    methods: ['GET', 'POST', 'PUT', 'PATCH', 'DELETE', 'OPTIONS'],
    allowedHeaders: ['Authorization', 'Content-Type'],
    maxAge: 600,
  });

  app.addHook('onRequest', async (request: FastifyRequest, reply: FastifyReply) => {
    request.startedAt = performance.now();
    if (request.method === 'OPTIONS') return;
    const route = request.routeOptions.url ?? null;
    const path = request.url.split('?')[0] ?? request.url;
    const fault = ctx.faults.take(service, request.method, path, route);
    if (fault) {
      if (fault.delay_ms > 0) await sleep(fault.delay_ms);
      if (fault.status !== null) {
        if (fault.status === 204) return reply.code(204).send();
        return reply.code(fault.status).send({
          error: fault.error ?? `The service failed on purpose (status ${fault.status}).`,
        });
      }
    }
    if (route === null || request.routeOptions.config.public) return;
    const found = ctx.tokens.authenticate(bearerToken(request.headers.authorization));
    if (!found) throw unauthorized();
    request.user = found.user;
  });

  app.addHook('onResponse', async (request, reply) => {
    if (request.method === 'OPTIONS') return;
    const isJson = (request.headers['content-type'] ?? '').includes('application/json');
    ctx.activity.recordRequest({
      service,
      method: request.method,
      url: maskUrl(request.url),
      route: request.routeOptions.url ?? null,
      status: reply.statusCode,
      user_id: request.user?.id ?? null,
      body: isJson ? maskSecrets(request.body ?? null) : null,
      duration_ms: Math.round(performance.now() - request.startedAt),
    });
  });

  app.setErrorHandler((error: unknown, request, reply) => {
    if (error instanceof HttpError) {
      return reply.code(error.statusCode).send({ error: error.message });
    }
    const status =
      typeof error === 'object' &&
      error &&
      'statusCode' in error &&
      typeof error.statusCode === 'number'
        ? error.statusCode
        : 500;
    if (status >= 400 && status < 500) {
      const message = error instanceof Error ? error.message : 'The request is not valid.';
      return reply.code(status).send({ error: statusSentence(status, message) });
    }
    request.log.error(error);
    console.error(`[standin] ${request.method} ${maskUrl(request.url)} failed:`, error);
    return reply.code(500).send({ error: 'Something went wrong inside the service.' });
  });

  app.setNotFoundHandler((request, reply) =>
    reply.code(404).send({
      error: `There is no ${request.method} ${request.url.split('?')[0] ?? ''} on this service.`,
    }),
  );

  return app;
}
