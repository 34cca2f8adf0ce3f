import type { FastifyInstance } from 'fastify';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { PRIORITIES, STATUSES, activity, nameOf, tickets } from './records.ts';

// Figures over every ticket of the organisation, computed when asked.

const HOUR_MS = 60 * 60 * 1000;
const RECENT = 10;

const round = (value: number, digits: number) => Number(value.toFixed(digits));

export function dashboardRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: { orgId: string } }>(
    '/helpdesk/orgs/:orgId/dashboard',
    inOrg('helpdesk.dashboard.view'),
    async (request) => {
      const { org_id } = currentMembership(request);
      const all = tickets(ctx).where({ org_id });
      const now = ctx.clock.now();
      const byStatus = Object.fromEntries(STATUSES.map((status) => [status, 0]));
      const byPriority = Object.fromEntries(PRIORITIES.map((priority) => [priority, 0]));
      let resolvedCount = 0;
      let resolvedHours = 0;
      // Every deadline already decided: met in time, met late, or passed without being met.
      let decided = 0;
      let met = 0;
      for (const ticket of all) {
        byStatus[ticket.status] = (byStatus[ticket.status] ?? 0) + 1;
        byPriority[ticket.priority] = (byPriority[ticket.priority] ?? 0) + 1;
        if (ticket.resolved_at) {
          resolvedCount += 1;
          resolvedHours +=
            (Date.parse(ticket.resolved_at) - Date.parse(ticket.created_at)) / HOUR_MS;
        }
        for (const [due, done] of [
          [ticket.response_due_at, ticket.responded_at],
          [ticket.resolution_due_at, ticket.resolved_at],
        ] as const) {
          if (!due) continue;
          if (done) {
            decided += 1;
            if (Date.parse(done) <= Date.parse(due)) met += 1;
          } else if (Date.parse(due) < now) {
            decided += 1;
          }
        }
      }
      return {
        tickets_by_status: byStatus,
        tickets_by_priority: byPriority,
        avg_resolution_hours: resolvedCount ? round(resolvedHours / resolvedCount, 1) : 0,
        sla_compliance_rate: decided ? round((met / decided) * 100, 1) : 100,
        recent_activity: activity(ctx)
          .where({ org_id }, { orderBy: [['created_at', 'desc']], limit: RECENT })
          .map((entry) => ({
            actor_id: entry.actor_id,
            actor_name: nameOf(ctx, entry.actor_id),
            action: entry.action,
            ticket_id: entry.ticket_id,
            created_at: entry.created_at,
          })),
      };
    },
  );
}
