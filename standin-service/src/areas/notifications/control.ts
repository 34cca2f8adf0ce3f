import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { NotificationFields, notificationView, notify } from './records.ts';

// Test hook: a notification from the service itself (a ticket update, say), told at once.

const ControlBody = NotificationFields.extend({
  org_id: field.id(),
  user_id: field.id().optional(),
  username: field.text(100).optional(),
});

export function notificationControlRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/control/notifications', async (request, reply) => {
    const body = parseInput(ControlBody, request.body);
    const users = userRecords(ctx.store);
    const user = body.user_id
      ? users.get(body.user_id)
      : body.username
        ? users.first({ username: body.username })
        : undefined;
    if (!user) throw notFound('No such user: give an existing "user_id" or "username".');
    if (!ctx.access.allows(body.org_id, user.id, 'member')) {
      throw badRequest(`${user.username} is not a member of the organization "${body.org_id}".`);
    }
    return reply.code(201).send(notificationView(notify(ctx, body.org_id, user.id, body)));
  });
}
