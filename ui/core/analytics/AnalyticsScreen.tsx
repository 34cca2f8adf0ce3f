import {
  AppWindow,
  BarChart3,
  HardDrive,
  MessageSquare,
  Phone,
  UserCheck,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { useEffect, useState } from 'react';
import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import { orgStore as windowOrgStore, type OrgState } from '../orgs/orgStore';
import { useStoreValue, type Store } from '../store/createStore';
import { CentredSpinner } from '../workspace/Spinner';
import {
  DEFAULT_RANGE,
  RANGES,
  barHeights,
  rangePeriod,
  readDashboard,
  type AnalyticsRange,
  type Dashboard,
  type TrendPoint,
} from './dashboard';

interface Props {
  api?: Pick<RestClient, 'getOrgDashboard'>;
  orgs?: Store<OrgState>;
}

type Loaded =
  | { state: 'loading' }
  | { state: 'failed'; key: string }
  | { state: 'ready'; key: string; data: Dashboard };

const TILES: readonly {
  label: string;
  icon: LucideIcon;
  value: (data: Dashboard) => string;
}[] = [
  {
    label: 'Messages Sent',
    icon: MessageSquare,
    value: (data) => data.total_messages.toLocaleString(),
  },
  { label: 'Calls Made', icon: Phone, value: (data) => data.total_calls.toLocaleString() },
  { label: 'Active Users', icon: UserCheck, value: (data) => data.active_users.toLocaleString() },
  { label: 'Total Members', icon: Users, value: (data) => data.total_members.toLocaleString() },
  {
    label: 'Apps Installed',
    icon: AppWindow,
    value: (data) => data.apps_installed.toLocaleString(),
  },
  {
    label: 'Storage Used',
    icon: HardDrive,
    value: (data) => `${data.storage_used_mb.toLocaleString()} MB`,
  },
];

/** Usage of the active organisation over the last 7, 30 or 90 days. */
export function AnalyticsScreen({ api = windowApi, orgs = windowOrgStore }: Props) {
  const org = useStoreValue(orgs, (state) => state.activeOrg);
  const [range, setRange] = useState<AnalyticsRange>(DEFAULT_RANGE);
  const [answered, setAnswered] = useState<Loaded>({ state: 'loading' });
  const orgId = org?.id ?? null;
  const key = `${orgId ?? ''}/${range}`;
  // Until the answer for what is shown now arrives, the screen is loading.
  const loaded: Loaded =
    answered.state !== 'loading' && answered.key === key ? answered : { state: 'loading' };

  useEffect(() => {
    if (orgId === null) return;
    let current = true;
    const requested = `${orgId}/${range}`;
    const { from, to } = rangePeriod(range, Date.now());
    api.getOrgDashboard(orgId, from, to).then(
      (answer) => {
        // An answer for an organisation or range no longer shown is dropped.
        if (current) setAnswered({ state: 'ready', key: requested, data: readDashboard(answer) });
      },
      () => {
        if (current) setAnswered({ state: 'failed', key: requested });
      },
    );
    return () => {
      current = false;
    };
  }, [api, orgId, range]);

  if (org === null) return null;

  return (
    <div className="flex h-full flex-col gap-6 overflow-auto p-6">
      <header className="flex flex-wrap items-center justify-between gap-4">
        <div>
          <h1 className="text-2xl font-semibold">Analytics</h1>
          <p className="text-sm text-muted-foreground">Usage metrics for {org.name}</p>
        </div>
        <div className="flex gap-1 rounded-lg border p-1" role="group" aria-label="Period">
          {RANGES.map((entry) => (
            <button
              key={entry.key}
              type="button"
              aria-pressed={range === entry.key}
              onClick={() => {
                setRange(entry.key);
              }}
              className={
                'rounded-md px-3 py-1 text-sm font-medium ' +
                (range === entry.key
                  ? 'bg-primary text-primary-foreground'
                  : 'text-muted-foreground hover:bg-accent')
              }
            >
              {entry.button}
            </button>
          ))}
        </div>
      </header>

      {loaded.state === 'loading' && <CentredSpinner />}
      {loaded.state === 'failed' && (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 text-center">
          <BarChart3 className="h-10 w-10 text-muted-foreground" aria-hidden="true" />
          <h2 className="text-lg font-semibold">No analytics data yet</h2>
          <p className="text-sm text-muted-foreground">
            Data will appear as your team uses Velmora
          </p>
        </div>
      )}
      {loaded.state === 'ready' && (
        <>
          <div className="grid grid-cols-2 gap-4 lg:grid-cols-3">
            {TILES.map((tile) => (
              <div key={tile.label} className="rounded-lg border bg-card p-4">
                <tile.icon className="mb-2 h-5 w-5 text-primary" aria-hidden="true" />
                <p className="text-2xl font-bold">{tile.value(loaded.data)}</p>
                <p className="text-sm text-muted-foreground">{tile.label}</p>
              </div>
            ))}
          </div>
          <MessageTrend
            trend={loaded.data.message_trend}
            days={RANGES.find((entry) => entry.key === range)?.days ?? 30}
          />
        </>
      )}
    </div>
  );
}

function MessageTrend({ trend, days }: { trend: readonly TrendPoint[]; days: number }) {
  const heights = barHeights(trend);
  return (
    <section className="rounded-lg border bg-card p-4" aria-label="Message Trend">
      <div className="mb-4 flex items-baseline justify-between">
        <h2 className="font-semibold">Message Trend</h2>
        <span className="text-sm text-muted-foreground">Last {days} days</span>
      </div>
      {trend.length === 0 ? (
        <p className="py-12 text-center text-sm text-muted-foreground">
          No message data in this period
        </p>
      ) : (
        <>
          <div className="flex h-48 items-end gap-px">
            {trend.map((point, index) => (
              <div
                key={`${point.date}-${String(index)}`}
                className="group relative flex h-full flex-1 items-end"
              >
                <div
                  data-testid="trend-bar"
                  aria-label={`${point.count.toLocaleString()} messages, ${point.date}`}
                  className="w-full rounded-t bg-primary/70 group-hover:bg-primary"
                  style={{ height: `${String(heights[index])}%` }}
                />
                <div
                  role="tooltip"
                  className="pointer-events-none absolute bottom-full left-1/2 z-10 mb-1 hidden -translate-x-1/2 whitespace-nowrap rounded bg-foreground px-2 py-1 text-xs text-background shadow group-hover:block"
                >
                  <div className="font-medium">{point.count.toLocaleString()} messages</div>
                  <div className="opacity-70">{point.date}</div>
                </div>
              </div>
            ))}
          </div>
          <div className="mt-2 flex justify-between text-xs text-muted-foreground">
            <span>{trend[0]?.date}</span>
            <span>{trend[trend.length - 1]?.date}</span>
          </div>
        </>
      )}
    </section>
  );
}
