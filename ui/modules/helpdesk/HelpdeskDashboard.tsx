import { useEffect, useState } from 'react';
import { helpdeskApi } from './api';
import { age, priorityLabel } from './format';
import { PRIORITIES, type Dashboard } from './types';

const count = (map: Record<string, number> | null | undefined, key: string): number => {
  const value = map?.[key];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
};

function Card({ label, value, tone }: { label: string; value: string; tone?: string }) {
  return (
    <div className="rounded-md border p-3">
      <p className="text-xs text-muted-foreground">{label}</p>
      <p className={`text-2xl font-semibold ${tone ?? ''}`}>{value}</p>
    </div>
  );
}

/** Counts, averages and recent activity; loaded each time the tab opens. */
export function HelpdeskDashboard({ orgId }: { orgId: string }) {
  const [data, setData] = useState<Dashboard | null>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let alive = true;
    helpdeskApi
      .getHelpdeskDashboard(orgId)
      .then((answer) => {
        if (alive) setData(answer);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load dashboard:', error);
        if (alive) setFailed(true);
      });
    return () => {
      alive = false;
    };
  }, [orgId]);

  if (failed) return <p className="text-sm text-red-600">Failed to load dashboard data.</p>;
  if (data === null) return <p className="text-sm text-muted-foreground">Loading...</p>;

  const byStatus = data.tickets_by_status;
  const total = Object.values(byStatus).reduce(
    (sum, value) => sum + (Number.isFinite(value) ? value : 0),
    0,
  );
  const compliance = Math.round(
    Number.isFinite(data.sla_compliance_rate) ? data.sla_compliance_rate : 0,
  );
  return (
    <div className="flex flex-col gap-4 overflow-auto">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
        <Card label="Total Tickets" value={String(total)} />
        <Card label="Open" value={String(count(byStatus, 'open'))} />
        <Card label="In Progress" value={String(count(byStatus, 'in_progress'))} />
        <Card label="Resolved" value={String(count(byStatus, 'resolved'))} />
        <Card
          label="Avg Resolution"
          value={`${String(Math.round(Number.isFinite(data.avg_resolution_hours) ? data.avg_resolution_hours : 0))}h`}
        />
        <Card
          label="SLA Compliance"
          value={`${String(compliance)}%`}
          tone={compliance >= 90 ? 'text-green-600' : 'text-red-600'}
        />
      </div>
      <section className="rounded-md border p-3">
        <h3 className="mb-2 font-semibold">By Priority</h3>
        <ul className="grid grid-cols-4 gap-2 text-sm">
          {PRIORITIES.map((priority) => (
            <li key={priority}>
              {`${priorityLabel(priority)}: ${String(count(data.tickets_by_priority, priority))}`}
            </li>
          ))}
        </ul>
      </section>
      <section className="rounded-md border p-3">
        <h3 className="mb-2 font-semibold">Recent Activity</h3>
        <ul className="flex flex-col gap-1 text-sm">
          {data.recent_activity.map((entry, index) => (
            <li key={`${entry.created_at}-${String(index)}`} className="flex gap-2">
              <span className="font-medium">{entry.actor_name}</span>
              <span className="flex-1">{entry.action}</span>
              <span className="text-muted-foreground">{age(entry.created_at)}</span>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
