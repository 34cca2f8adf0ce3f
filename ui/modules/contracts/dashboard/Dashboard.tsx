import { RefreshCw } from 'lucide-react';
import { useCallback, useState } from 'react';
import { StatCard } from '../../shared/formParts';
import { secondaryButton } from '../../shared/formStyles';
import { formatLocalDateTime } from '../../shared/format';
import { contractsApi } from '../api';
import { CONTRACT_STATUSES } from '../types';
import { useLoad } from '../useLoad';
import { dashboardTotals } from './totals';
import { ErrorLine } from '../../shared/ErrorLine';

/** Counts, expiry alerts and values of the organisation's contracts. */
export function Dashboard({ orgId }: { orgId: string }) {
  const [refreshing, setRefreshing] = useState(false);
  const loadDashboard = useCallback(() => contractsApi.dashboard(orgId), [orgId]);
  const {
    data,
    error,
    setError,
    reload: load,
  } = useLoad(loadDashboard, 'Failed to load the dashboard');

  const refresh = async () => {
    setRefreshing(true);
    try {
      await contractsApi.refreshDashboard(orgId);
      load();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Refresh failed',
      );
    } finally {
      setRefreshing(false);
    }
  };

  if (data === null) {
    return error === null ? (
      <p role="status" className="p-10 text-center text-sm text-muted-foreground">
        Loading dashboard...
      </p>
    ) : (
      <div className="flex flex-col items-center gap-2 p-10">
        <ErrorLine error={error} />
        <button type="button" className={secondaryButton} onClick={load}>
          Retry
        </button>
      </div>
    );
  }
  const { live } = data;
  const categories = Object.entries(live.by_category);
  const totals = dashboardTotals(live);

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-between">
        <p className="text-xs text-muted-foreground">
          Last computed: {formatLocalDateTime(data.computed_at)}
        </p>
        <button
          type="button"
          className={secondaryButton}
          disabled={refreshing}
          onClick={() => void refresh()}
        >
          <RefreshCw className="h-4 w-4" aria-hidden /> {refreshing ? 'Refreshing...' : 'Refresh'}
        </button>
      </div>
      <ErrorLine error={error} />
      <div className="grid gap-3 sm:grid-cols-4">
        <StatCard label="Total Contracts" value={String(live.total_contracts)} />
        <StatCard label="Active" value={String(live.by_status.ACTIVE ?? 0)} />
        <StatCard label="Expiring (30d)" value={String(live.expiring_30d)} />
        <div className="rounded-md border p-3">
          <p className="text-xs text-muted-foreground">Total Value</p>
          {totals.map((line) => (
            <p
              key={line}
              className={totals.length === 1 ? 'text-2xl font-semibold' : 'text-sm font-semibold'}
            >
              {line}
            </p>
          ))}
        </div>
      </div>
      <div className="grid gap-3 md:grid-cols-3">
        <section className="rounded-md border p-3 text-sm">
          <h3 className="mb-2 font-medium">By Status</h3>
          {live.total_contracts === 0 ? (
            <p className="text-muted-foreground">No contracts yet</p>
          ) : (
            <ul>
              {[
                ...CONTRACT_STATUSES,
                ...Object.keys(live.by_status).filter(
                  (key) => !(CONTRACT_STATUSES as readonly string[]).includes(key),
                ),
              ]
                .filter((status) => (live.by_status[status] ?? 0) > 0)
                .map((status) => (
                  <li key={status} className="flex justify-between">
                    <span>{status}</span>
                    <span>{live.by_status[status]}</span>
                  </li>
                ))}
            </ul>
          )}
        </section>
        <section className="rounded-md border p-3 text-sm">
          <h3 className="mb-2 font-medium">By Category</h3>
          {categories.length === 0 ? (
            <p className="text-muted-foreground">No categories yet</p>
          ) : (
            <ul>
              {categories.map(([name, count]) => (
                <li key={name} className="flex justify-between">
                  <span>{name}</span>
                  <span>{count}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
        <section className="rounded-md border p-3 text-sm">
          <h3 className="mb-2 font-medium">Expiry Alerts</h3>
          <ul>
            <li className="flex justify-between">
              <span>Expiring in 30 days</span>
              <span>{live.expiring_30d}</span>
            </li>
            <li className="flex justify-between">
              <span>Expiring in 60 days</span>
              <span>{live.expiring_60d}</span>
            </li>
            <li className="flex justify-between">
              <span>Expiring in 90 days</span>
              <span>{live.expiring_90d}</span>
            </li>
          </ul>
        </section>
      </div>
    </div>
  );
}
