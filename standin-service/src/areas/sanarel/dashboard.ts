import type { FastifyInstance } from 'fastify';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { dayAt, dayNumber } from '../../core/dates.ts';
import { installations } from './installations.ts';
import { BASE, facilities, faults, machines, type OrgParams } from './records.ts';
import { tasks } from './tasks/records.ts';

// The dashboard: live counts read at each call, and insights that are computed on demand and
// kept until the next refresh.

const ALERT_DAYS = [30, 60, 90] as const;
const DAY_MS = 24 * 60 * 60 * 1000;

interface InsightsRecord {
  /** The organisation's id. */
  id: string;
  avg_fault_resolution_days: number | null;
  warranty_expiry_alerts: Record<string, number>;
  computed_at: string;
}

const insights = (ctx: ServiceContext) =>
  ctx.store.collection<InsightsRecord>('sanarel_dashboard_insights');

const countBy = <T>(items: readonly T[], key: (item: T) => string) => {
  const counts: Record<string, number> = {};
  for (const item of items) counts[key(item)] = (counts[key(item)] ?? 0) + 1;
  return counts;
};

function live(ctx: ServiceContext, orgId: string) {
  const installed = installations(ctx).where({ org_id: orgId });
  return {
    machines_total: machines(ctx).count({ org_id: orgId }),
    facilities_total: facilities(ctx).count({ org_id: orgId }),
    active_faults: faults(ctx).count(
      (one) => one.org_id === orgId && (one.status === 'PENDING' || one.status === 'IN_PROGRESS'),
    ),
    installations_total: installed.length,
    tasks_by_status: countBy(tasks(ctx).where({ org_id: orgId }), (task) => task.status),
    warranty_by_status: countBy(installed, (one) => one.warranty_status),
  };
}

/** Computes the insights afresh and keeps them. */
export function computeInsights(ctx: ServiceContext, orgId: string): InsightsRecord {
  const resolved = faults(ctx).where({ org_id: orgId, status: 'COMPLETED' });
  const durations = resolved
    .filter((one) => one.resolved_at)
    .map((one) => (Date.parse(one.resolved_at ?? '') - Date.parse(one.created_at)) / DAY_MS);
  const today = dayNumber(dayAt(ctx.clock.date(), 180)) ?? 0;
  const valid = installations(ctx)
    .where({ org_id: orgId, warranty_status: 'VALID' })
    .map((one) => (one.warranty_end_date ? dayNumber(one.warranty_end_date) : null))
    .filter((day): day is number => day !== null && day >= today);
  const alerts = Object.fromEntries(
    ALERT_DAYS.map((days) => [String(days), valid.filter((day) => day - today <= days).length]),
  );
  return insights(ctx).put({
    id: orgId,
    avg_fault_resolution_days:
      durations.length === 0
        ? null
        : Math.round((durations.reduce((a, b) => a + b, 0) / durations.length) * 10) / 10,
    warranty_expiry_alerts: alerts,
    computed_at: ctx.clock.iso(),
  });
}

export function dashboardRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('sanarel.dashboard.read');

  app.get<{ Params: OrgParams }>(`${BASE}/analytics/dashboard`, READ, async (request) => {
    const orgId = currentMembership(request).org_id;
    const kept = insights(ctx).get(orgId) ?? computeInsights(ctx, orgId);
    return {
      live: live(ctx, orgId),
      computed: {
        avg_fault_resolution_days: kept.avg_fault_resolution_days,
        warranty_expiry_alerts: kept.warranty_expiry_alerts,
      },
      computed_at: kept.computed_at,
    };
  });

  app.post<{ Params: OrgParams }>(`${BASE}/analytics/refresh`, READ, async (request) => {
    const kept = computeInsights(ctx, currentMembership(request).org_id);
    return { computed_at: kept.computed_at };
  });
}
