import { RefreshCw } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { StatCard } from '../../shared/formParts';
import { failureText, secondaryButton } from '../../shared/formStyles';
import { formatLocalDateTime } from '../../shared/format';
import { getDashboard, refreshDashboard } from '../api';
import type { Dashboard } from '../types';

function Counts({
  title,
  counts,
  empty,
}: {
  title: string;
  counts: Record<string, number>;
  empty: string;
}) {
  const entries = Object.entries(counts);
  return (
    <section className="rounded-md border p-3">
      <h3 className="mb-2 text-sm font-semibold">{title}</h3>
      {entries.length === 0 ? (
        <p className="text-sm text-muted-foreground">{empty}</p>
      ) : (
        <ul className="flex flex-col gap-1 text-sm">
          {entries.map(([key, count]) => (
            <li key={key} className="flex justify-between">
              <span>{key.replace(/_/g, ' ')}</span>
              <span className="font-medium">{count}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

/** Live counts and the computed insights, with a recompute on demand. */
export function DashboardTab({ orgId }: { orgId: string }) {
  const [dashboard, setDashboard] = useState<Dashboard | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [refreshError, setRefreshError] = useState<string | null>(null);
  const [refreshing, setRefreshing] = useState(false);

  const load = useCallback(
    () =>
      getDashboard(orgId).then(
        (next) => {
          setDashboard(next);
          setLoadError(null);
        },
        (failure: unknown) => {
          setLoadError(failureText(failure, 'Failed to load the dashboard'));
        },
      ),
    [orgId],
  );
  useEffect(() => {
    void load();
  }, [load]);

  const refresh = async () => {
    setRefreshing(true);
    setRefreshError(null);
    try {
      await refreshDashboard(orgId);
      await load();
    } catch (failure) {
      setRefreshError(failureText(failure, 'Refresh failed'));
    } finally {
      setRefreshing(false);
    }
  };

  if (dashboard === null) {
    return loadError === null ? (
      <p className="text-sm text-muted-foreground">Loading dashboard...</p>
    ) : (
      <div className="flex flex-col items-start gap-2">
        <p role="alert" className="text-sm text-destructive">
          {loadError}
        </p>
        <button type="button" className={secondaryButton} onClick={() => void load()}>
          Retry
        </button>
      </div>
    );
  }
  const { live, computed } = dashboard;
  const average = computed.avg_fault_resolution_days;
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-end gap-2">
        {refreshError !== null && (
          <p role="alert" className="text-sm text-destructive">
            {refreshError}
          </p>
        )}
        <button
          type="button"
          className={secondaryButton}
          disabled={refreshing}
          onClick={() => void refresh()}
        >
          <RefreshCw className={`h-4 w-4 ${refreshing ? 'animate-spin' : ''}`} aria-hidden />
          {refreshing ? 'Refreshing...' : 'Refresh'}
        </button>
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <StatCard label="Total Machines" value={String(live.machines_total)} />
        <StatCard label="Total Facilities" value={String(live.facilities_total)} />
        <div className="rounded-md border border-red-200 p-3 dark:border-red-900">
          <p className="text-xs text-muted-foreground">Active Faults</p>
          <p className="text-2xl font-semibold text-red-600 dark:text-red-400">
            {live.active_faults}
          </p>
        </div>
        <StatCard label="Total Installations" value={String(live.installations_total)} />
      </div>
      <div className="grid gap-3 md:grid-cols-3">
        <Counts title="Tasks by Status" counts={live.tasks_by_status} empty="No tasks yet" />
        <Counts
          title="Warranty Status"
          counts={live.warranty_by_status}
          empty="No installations yet"
        />
        <section className="rounded-md border p-3">
          <h3 className="mb-2 text-sm font-semibold">Insights</h3>
          <ul className="flex flex-col gap-1 text-sm">
            <li className="flex justify-between">
              <span>Avg Fault Resolution</span>
              <span className="font-medium">
                {average === null ? '—' : `${average.toFixed(1)} days`}
              </span>
            </li>
            {Object.entries(computed.warranty_expiry_alerts).map(([days, count]) => (
              <li key={days} className="flex justify-between">
                <span>{`Warranty expiring in ${days} days`}</span>
                <span className="font-medium">{count}</span>
              </li>
            ))}
          </ul>
        </section>
      </div>
      <p className="text-xs text-muted-foreground">
        {`Last computed: ${formatLocalDateTime(dashboard.computed_at)}`}
      </p>
    </div>
  );
}
