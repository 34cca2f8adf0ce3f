import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  NotificationFields,
  channelOf,
  notificationView,
  notifications,
  notify,
} from './records.ts';

/** Notifications answered per call; older ones with `?before=`. */
export const NOTIFICATION_PAGE = 50;

const PostBody = NotificationFields.extend({ user_id: field.id().optional() });
const ListQuery = z.object({ before: field.id().optional() });

type OrgParams = { orgId: string };

export function notificationRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(
    '/orgs/:orgId/notification-channel',
    inOrg('member'),
    async (request) => ({ conversation_id: channelOf(ctx, currentMembership(request).org_id) }),
  );

  // Newest first. `before` is the id of the last notification of the previous page.
  app.get<{ Params: OrgParams }>('/orgs/:orgId/notifications', inOrg('member'), async (request) => {
    const { before } = parseInput(ListQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    let below: number | undefined;
    if (before !== undefined) {
      const cursor = notifications(ctx).get(before);
      if (!cursor || cursor.org_id !== org_id || cursor.user_id !== user_id) {
        throw badRequest('The "before" cursor must be the id of one of your notifications here.');
      }
      below = cursor.seq;
    }
    return notifications(ctx)
      .where(
        { org_id, user_id, ...(below !== undefined ? { seq: { lt: below } } : {}) },
        { orderBy: [['seq', 'desc']], limit: NOTIFICATION_PAGE },
      )
      .map(notificationView);
  });

  app.post<{ Params: OrgParams }>(
    '/orgs/:orgId/notifications',
    inOrg('member'),
    async (request, reply) => {
      const body = parseInput(PostBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      if (body.user_id !== undefined && body.user_id !== user_id) {
        throw forbidden('You can post notifications for yourself only.');
      }
      const stored = notify(ctx, org_id, user_id, body, { quiet: true });
      return reply.code(201).send(notificationView(stored));
    },
  );

  app.post<{ Params: OrgParams }>(
    '/orgs/:orgId/notifications/read-all',
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      ctx.store.transaction(() => {
        for (const unread of notifications(ctx).where({ org_id, user_id, is_read: false })) {
          notifications(ctx).update(unread.id, { is_read: true });
        }
      });
      return reply.code(204).send();
    },
  );

  app.post<{ Params: OrgParams & { notificationId: string } }>(
    '/orgs/:orgId/notifications/:notificationId/read',
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const found = notifications(ctx).get(request.params.notificationId);
      if (!found || found.org_id !== org_id || found.user_id !== user_id) {
        throw notFound('No notification of yours has this id.');
      }
      if (!found.is_read) notifications(ctx).update(found.id, { is_read: true });
      return reply.code(204).send();
    },
  );
}
