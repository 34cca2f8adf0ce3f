import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from '../../core/context.ts';
import { BASE, DASHBOARD, STATUSES, categories, contracts, type OrgParams } from './records.ts';

// The dashboard: counts by status and category, contracts expiring within 30, 60 and 90 days, and
// the value of live contracts per currency (amounts in different currencies are never added up).
// It is computed on request to refresh and kept until the next one.

interface SnapshotRecord {
  id: string;
  live: Record<string, unknown>;
  computed_at: string;
}

const snapshots = (ctx: ServiceContext) =>
  ctx.store.collection<SnapshotRecord>('contract_dashboards');
const DAY_MS = 24 * 60 * 60 * 1000;

export function computeDashboard(ctx: ServiceContext, orgId: string) {
  const live = contracts(ctx)
    .where({ org_id: orgId })
    .filter((record) => !record.is_deleted);
  const names = new Map(
    categories(ctx)
      .where({ org_id: orgId })
      .map((one) => [one.id, one.name]),
  );
  const byStatus = Object.fromEntries(STATUSES.map((status) => [status, 0]));
  const byCategory: Record<string, number> = {};
  const totals: Record<string, number> = {};
  const now = ctx.clock.now();
  const within = (date: string | null, days: number) => {
    if (!date) return false;
    const at = Date.parse(`${date}T23:59:59Z`);
    return at >= now && at <= now + days * DAY_MS;
  };
  const expiring = { 30: 0, 60: 0, 90: 0 };
  for (const record of live) {
    byStatus[record.status] = (byStatus[record.status] ?? 0) + 1;
    const name = record.category_id ? names.get(record.category_id) : undefined;
    if (name) byCategory[name] = (byCategory[name] ?? 0) + 1;
    const open = !['EXPIRED', 'TERMINATED', 'CANCELLED'].includes(record.status);
    if (open && record.value !== null) {
      totals[record.currency] = (totals[record.currency] ?? 0) + record.value;
    }
    if (open) {
      for (const days of [30, 60, 90] as const)
        if (within(record.expiry_date, days)) expiring[days] += 1;
    }
  }
  const currencies = Object.keys(totals);
  return {
    total_contracts: live.length,
    by_status: byStatus,
    by_category: byCategory,
    expiring_30d: expiring[30],
    expiring_60d: expiring[60],
    expiring_90d: expiring[90],
    /** One figure only when every valued contract is in the same currency. */
    total_value: currencies.length <= 1 ? (totals[currencies[0] ?? ''] ?? 0) : null,
    total_value_currency:
      currencies.length === 1 ? currencies[0] : currencies.length === 0 ? 'USD' : null,
    totals_by_currency: totals,
  };
}

export function dashboardRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const refresh = (orgId: string) =>
    snapshots(ctx).put({
      id: orgId,
      live: computeDashboard(ctx, orgId),
      computed_at: ctx.clock.iso(),
    });

  app.get<OrgParams>(`${BASE}/dashboard`, DASHBOARD, async (request) => {
    const snapshot = snapshots(ctx).get(request.params.orgId) ?? refresh(request.params.orgId);
    return { live: snapshot.live, computed_at: snapshot.computed_at };
  });

  app.post<OrgParams>(`${BASE}/dashboard/refresh`, DASHBOARD, async (request) => {
    const snapshot = refresh(request.params.orgId);
    return { live: snapshot.live, computed_at: snapshot.computed_at };
  });
}
