import websocket from '@fastify/websocket';
import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from './core/context.ts';
import { unauthorized } from './core/errors.ts';
import { createServiceApp } from './core/http.ts';
import { SERVICE_PREFIXES } from './core/settings.ts';

/** The realtime address: one WebSocket per client window, authenticated by `?token=`. */
export async function createRealtimeApp(ctx: ServiceContext): Promise<FastifyInstance> {
  const app = await createServiceApp(ctx, 'ws');
  await app.register(websocket, { options: { maxPayload: 1024 * 1024 } });

  app.get<{ Querystring: { token?: string } }>(
    SERVICE_PREFIXES.ws,
    {
      websocket: true,
      config: { public: true },
      // Refuse before the upgrade, so a bad token is a plain HTTP 401.
      preValidation: async (request) => {
        const found = ctx.tokens.authenticate(request.query.token);
        if (!found) throw unauthorized('The realtime connection needs a valid token.');
        request.user = found.user;
        request.session = found.session;
      },
    },
    (socket, request) => {
      const userId = request.user?.id;
      if (!userId) {
        socket.close(4401, 'Unauthorized');
        return;
      }
      const peer = {
        send: (data: string) => socket.send(data),
        close: (code?: number, reason?: string) => socket.close(code, reason),
      };
      const session = request.session;
      const detach = ctx.hub.attach(
        userId,
        peer,
        session ? { id: session.id, expiresAt: Date.parse(session.expires_at) } : undefined,
      );
      socket.on('message', (data, isBinary) => {
        if (isBinary) return;
        ctx.hub.receive(userId, peer, data.toString());
      });
      socket.on('close', detach);
      socket.on('error', detach);
    },
  );
  return app;
}
