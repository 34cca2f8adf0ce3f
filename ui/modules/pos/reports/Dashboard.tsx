import { useEffect, useMemo, useState } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { formatMoney } from '../../shared/format';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { posApi } from '../api';
import { LocationFilter } from '../inventory/LocationFilter';
import { fixedLocation, type PosScreenProps } from '../screen';
import type { Dashboard as DashboardData } from '../types';
import { BranchTable, Bars } from './charts';
import { PERIODS, periodRange, type Period } from './periods';
import { useLocations } from './useLocations';

/** Sales by period and branch: summary cards, then charts or the branch comparison. */
export function Dashboard(props: PosScreenProps) {
  const fixed = fixedLocation(props);
  const [period, setPeriod] = useState<Period>('today');
  const [custom, setCustom] = useState({ from: '', to: '' });
  const [locationId, setLocationId] = useState(fixed ?? '');
  const locations = useLocations(props.orgId);
  const [data, setData] = useState<DashboardData | null>(null);
  const [compare, setCompare] = useState(false);

  const range = useMemo(
    () =>
      period === 'custom'
        ? custom.from && custom.to
          ? custom
          : null
        : periodRange(period, new Date()),
    [period, custom],
  );

  const key = JSON.stringify([range, locationId]);
  const [doneKey, setDoneKey] = useState<string | null>(null);
  const loading = range !== null && doneKey !== key;

  useEffect(() => {
    if (range === null) return;
    let alive = true;
    posApi
      .getDashboard(props.orgId, { ...range, ...(locationId ? { location_id: locationId } : {}) })
      .then((answer) => {
        if (alive) setData(answer);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load dashboard:', error);
      })
      .finally(() => {
        if (alive) setDoneKey(key);
      });
    return () => {
      alive = false;
    };
  }, [props.orgId, range, locationId, key]);

  const summary = data?.summary;
  const cards: [string, string, string, boolean?][] = summary
    ? [
        [
          'Total Revenue',
          formatMoney(summary.total_revenue),
          `${String(summary.total_sales)} sales`,
        ],
        ['Total Sales', String(summary.total_sales), 'transactions'],
        ['Average Sale', formatMoney(summary.average_sale), 'per transaction'],
        ['Items Sold', String(summary.items_sold), 'units'],
        [
          'Top Product',
          summary.top_product?.name ?? '—',
          `${String(summary.top_product?.quantity ?? 0)} sold`,
        ],
        [
          'Low Stock',
          String(summary.low_stock_count),
          'products below threshold',
          summary.low_stock_count > 0,
        ],
      ]
    : [];

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-auto">
      <div className="flex flex-wrap items-center gap-2">
        <SelectDropdown
          aria-label="Period"
          value={period}
          onChange={setPeriod}
          options={PERIODS.map((entry) => ({ value: entry.key, label: entry.label }))}
        />
        {period === 'custom' && (
          <>
            <DatePicker
              value={custom.from}
              onChange={(from) => {
                setCustom({ ...custom, from });
              }}
              placeholder="From"
              label="From date"
            />
            <DatePicker
              value={custom.to}
              onChange={(to) => {
                setCustom({ ...custom, to });
              }}
              placeholder="To"
              label="To date"
            />
          </>
        )}
        <LocationFilter
          locations={locations}
          fixed={fixed}
          value={locationId}
          onChange={setLocationId}
        />
        <button
          type="button"
          aria-pressed={compare}
          className={`ml-auto rounded-md border px-3 py-2 text-sm ${compare ? 'bg-muted font-medium' : ''}`}
          onClick={() => {
            setCompare(!compare);
          }}
        >
          Compare Branches
        </button>
      </div>
      {loading && data === null ? (
        <p className="text-sm text-muted-foreground">Loading dashboard...</p>
      ) : data === null ? (
        <p className="text-sm text-muted-foreground">No data available</p>
      ) : (
        <>
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-3 xl:grid-cols-6">
            {cards.map(([title, value, hint, alarm]) => (
              <section key={title} aria-label={title} className="rounded-lg border bg-card p-3">
                <div className="text-xs text-muted-foreground">{title}</div>
                <div className={`text-lg font-semibold ${alarm === true ? 'text-red-600' : ''}`}>
                  {value}
                </div>
                <div className="text-xs text-muted-foreground">{hint}</div>
              </section>
            ))}
          </div>
          {compare ? <BranchTable rows={data.branch_comparison} /> : <Bars data={data} />}
        </>
      )}
    </div>
  );
}
