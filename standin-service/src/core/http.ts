import cors from '@fastify/cors';
import multipart from '@fastify/multipart';
import Fastify, { type FastifyInstance, type FastifyReply, type FastifyRequest } from 'fastify';
import { ORG_PARAMETER } from './access.ts';
import { maskSecrets, maskUrl } from './activity.ts';
import { bearerToken, type SessionRecord } from './auth.ts';
import type { OrgRouteAccess } from './access.ts';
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
    session: SessionRecord | null;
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

/** JSON bodies, an empty one read as no body, and broken JSON answered with a sentence. */
export function acceptJson(app: FastifyInstance): void {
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
}

/** Larger bodies than the global 1 MiB are opted into per route: `{ bodyLimit: megabytes(20) }`. */
export const megabytes = (count: number): number => count * 1024 * 1024;

/**
 * Every route is written down as it is registered. A route under an organisation must say who may
 * use it (the guard cannot be forgotten), and a permission it names must exist.
 */
function recordRoutes(app: FastifyInstance, ctx: ServiceContext, service: ServiceName): void {
  app.addHook('onRoute', (route) => {
    if (route.method === 'HEAD' || route.method === 'OPTIONS') return;
    const config = (route.config ?? {}) as { public?: boolean; org?: OrgRouteAccess };
    const url = route.url;
    if (ORG_PARAMETER.test(url) && !config.org && !config.public) {
      throw new Error(
        `${String(route.method)} ${url} names an organisation but declares no access.`,
      );
    }
    if (config.org) {
      const need = config.org.need;
      if (need !== 'member' && need !== 'admin' && !ctx.access.knows(need)) {
        throw new Error(
          `${String(route.method)} ${url} needs "${need}", which no catalogue holds.`,
        );
      }
      if ((config.org.from ?? 'params') === 'params' && !ORG_PARAMETER.test(url)) {
        throw new Error(`${String(route.method)} ${url} has no :orgId for its organisation check.`);
      }
    }
    const methods = Array.isArray(route.method) ? route.method : [route.method];
    for (const method of methods) {
      ctx.routes.push({
        service,
        method: String(method),
        url,
        public: !!config.public,
        org: config.org
          ? {
              need: config.org.need,
              from:
                typeof config.org.from === 'function' ? 'record' : (config.org.from ?? 'params'),
              orSelf: config.org.orSelf ?? null,
            }
          : null,
      });
    }
  });
}

/**
 * A Fastify instance for one of the service's addresses, with the shared contract: CORS for the
 * client's origins, bearer authentication unless a route is public, the organisation guard,
 * `{ error }` bodies, request logging for tests and the failures or delays that tests inject.
 */
export async function createServiceApp(
  ctx: ServiceContext,
  service: ServiceName,
): Promise<FastifyInstance> {
  const app = Fastify({ logger: false, bodyLimit: 1024 * 1024, forceCloseConnections: true });
  app.decorateRequest('user', null);
  app.decorateRequest('session', null);
  app.decorateRequest('membership', null);
  app.decorateRequest('startedAt', 0);
  recordRoutes(app, ctx, service);

  acceptJson(app);

  // Forms with a file are read by the routes that take them (`receiveFile`), each with its limit.
  await app.register(multipart, { limits: { files: 1, fields: 20 } });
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
    request.session = found.session;
  });

  // The organisation guard: membership and the declared permission, before the handler runs.
  app.addHook('preHandler', async (request: FastifyRequest) => {
    const access = request.routeOptions.config.org;
    if (!access || request.method === 'OPTIONS') return;
    request.membership = ctx.access.check(request, currentUser(request).id, access);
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
