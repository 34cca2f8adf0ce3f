import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, parseInput } from '../core/errors.ts';
import { currentUser } from '../core/http.ts';

// Bulk presence: the status of each asked-for user, derived from their open realtime sockets.

const MAX_IDS = 500;

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/bulk', async (request) => {
    currentUser(request);
    const query = parseInput(z.object({ user_ids: z.string().optional() }), request.query, 'query');
    const ids = [
      ...new Set(
        (query.user_ids ?? '')
          .split(',')
          .map((id) => id.trim())
          .filter(Boolean),
      ),
    ];
    if (ids.length > MAX_IDS) throw badRequest(`Ask for at most ${MAX_IDS} users at once.`);
    return ids.map((userId) => ({ user_id: userId, status: ctx.hub.presenceOf(userId) }));
  });
}

export const presenceArea: Area = { name: 'presence', routes: { presence: routes } };
