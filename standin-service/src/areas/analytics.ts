import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';
import { mediaFiles } from './media/index.ts';
import { inOrg } from '../core/access.ts';
import { orgMemberIds } from './organizations.ts';

// Organisation usage: tracked events plus figures other areas report, summed over a period.

export interface AnalyticsEvent {
  id: string;
  org_id: string;
  user_id: string;
  event_type: string;
  metadata: Record<string, unknown>;
  created_at: string;
}

export const analyticsEvents = (ctx: ServiceContext) =>
  ctx.store.collection<AnalyticsEvent>('analytics_events', {
    indexes: [['org_id', 'created_at']],
  });

/** Records one event; areas call this for what they count (a message sent, a call made). */
export function trackEvent(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  eventType: string,
  metadata: Record<string, unknown> = {},
): void {
  analyticsEvents(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    user_id: userId,
    event_type: eventType,
    metadata,
    created_at: ctx.clock.iso(),
  });
}

/** Installed-app counts come from the apps area without a circular import. */
type Counter = (ctx: ServiceContext, orgId: string) => number;
let countInstalledApps: Counter = () => 0;
export function setInstalledAppsCounter(counter: Counter): void {
  countInstalledApps = counter;
}

const DAY_MS = 24 * 60 * 60 * 1000;
const isoDate = z
  .string()
  .trim()
  .refine((value) => !Number.isNaN(Date.parse(value)), 'must be a date and time in ISO-8601 form');

const DashboardQuery = z.object({ from: isoDate.optional(), to: isoDate.optional() });
const TrackBody = z.object({
  org_id: field.id(),
  event_type: field.text(100),
  metadata: z.record(z.string(), z.unknown()).optional(),
});

export function dashboard(ctx: ServiceContext, orgId: string, from: number, to: number) {
  const inRange = analyticsEvents(ctx).where({
    org_id: orgId,
    created_at: { gte: new Date(from).toISOString(), lte: new Date(to).toISOString() },
  });
  const count = (type: string) => inRange.filter((event) => event.event_type === type).length;
  const memberIds = new Set(orgMemberIds(ctx, orgId));
  const storageBytes = mediaFiles(ctx)
    .where({ owner_id: { in: [...memberIds] } })
    .reduce((sum, media) => sum + media.file_size, 0);

  const trend: { date: string; count: number }[] = [];
  const perDay = new Map<string, number>();
  for (const event of inRange) {
    if (event.event_type !== 'message_sent') continue;
    const day = event.created_at.slice(0, 10);
    perDay.set(day, (perDay.get(day) ?? 0) + 1);
  }
  for (let day = Math.floor(from / DAY_MS) * DAY_MS; day <= to; day += DAY_MS) {
    const date = new Date(day).toISOString().slice(0, 10);
    trend.push({ date, count: perDay.get(date) ?? 0 });
  }

  return {
    org_id: orgId,
    from: new Date(from).toISOString(),
    to: new Date(to).toISOString(),
    total_messages: count('message_sent'),
    total_calls: count('call_made'),
    active_users: new Set(inRange.map((event) => event.user_id)).size,
    total_members: memberIds.size,
    apps_installed: countInstalledApps(ctx, orgId),
    storage_used_mb: Math.round((storageBytes / (1024 * 1024)) * 100) / 100,
    message_trend: trend,
  };
}

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: { orgId: string } }>(
    '/analytics/orgs/:orgId/dashboard',
    inOrg('member'),
    async (request) => {
      const query = parseInput(DashboardQuery, request.query, 'query');
      const to = query.to ? Date.parse(query.to) : ctx.clock.now();
      const from = query.from ? Date.parse(query.from) : to - 30 * DAY_MS;
      if (from > to)
        throw badRequest('The start of the period ("from") must not be after its end ("to").');
      if (to - from > 366 * DAY_MS) throw badRequest('The period may span at most 366 days.');
      return dashboard(ctx, request.params.orgId, from, to);
    },
  );

  app.post('/analytics/track', inOrg('member', { from: 'body' }), async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(TrackBody, request.body);
    trackEvent(ctx, body.org_id, user.id, body.event_type, body.metadata);
    return reply.code(204).send();
  });
}

export const analyticsArea: Area = { name: 'analytics', routes: { api: routes } };
