import { Download } from 'lucide-react';
import { useEffect, useState } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { saveCsv } from '../../shared/csv';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { posApi } from '../api';
import { LocationFilter } from '../inventory/LocationFilter';
import { fixedLocation, type PosScreenProps } from '../screen';
import type { ReportQuery, ReportRow } from '../types';
import { PAGE_SIZE, REPORTS, reportById, reportCsv, reportQuery, screenCell } from './reportDefs';
import { useLocations } from './useLocations';

type Load = (orgId: string, query: ReportQuery) => Promise<{ rows: ReportRow[]; total: number }>;

const METHODS = [
  { value: '', label: 'All Methods' },
  { value: 'cash', label: 'Cash' },
  { value: 'mpesa', label: 'M-Pesa' },
  { value: 'airtel_money', label: 'Airtel Money' },
  { value: 'tigo_pesa', label: 'Tigo Pesa' },
];
const STATUSES = [
  { value: '', label: 'All Statuses' },
  { value: 'completed', label: 'Completed' },
  { value: 'pending', label: 'Pending' },
  { value: 'failed', label: 'Failed' },
];
const TYPES = [
  { value: '', label: 'All Types' },
  { value: 'stock_in', label: 'Stock In' },
  { value: 'stock_out', label: 'Stock Out' },
];

/** Six reports with their filters, paging and CSV export. */
export function Reports(props: PosScreenProps) {
  const fixed = fixedLocation(props);
  const [reportId, setReportId] = useState(REPORTS[0]?.id ?? 'sales');
  const report = reportById(reportId);
  const initial = (): ReportQuery => (fixed !== null ? { location_id: fixed } : {});
  const [filters, setFilters] = useState<ReportQuery>(initial);
  const [offset, setOffset] = useState(0);
  const [result, setResult] = useState<{ rows: ReportRow[]; total: number } | null>(null);
  const locations = useLocations(props.orgId);

  const key = JSON.stringify([report.id, filters, offset]);
  const [doneKey, setDoneKey] = useState<string | null>(null);
  const loading = doneKey !== key;

  useEffect(() => {
    let alive = true;
    (posApi[report.load] as Load)(props.orgId, reportQuery(report, filters, offset))
      .then((answer) => {
        if (alive) setResult(answer);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load report:', error);
        if (alive) setResult(null);
      })
      .finally(() => {
        if (alive) setDoneKey(key);
      });
    return () => {
      alive = false;
    };
  }, [props.orgId, report, filters, offset, key]);

  const change = (patch: ReportQuery) => {
    setFilters({ ...filters, ...patch });
    setOffset(0);
  };
  const rows = result?.rows ?? [];
  const total = result?.total ?? 0;

  const exportRows = () => {
    saveCsv(`${report.id}_report.csv`, reportCsv(report, rows)).catch((error: unknown) => {
      console.error('[POS] Export failed:', error);
      window.alert('Failed to export report. Please try again.');
    });
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="grid grid-cols-2 gap-2 md:grid-cols-3 xl:grid-cols-6">
        {REPORTS.map((entry) => (
          <button
            key={entry.id}
            type="button"
            aria-pressed={entry.id === report.id}
            className={`rounded-lg border p-2 text-left text-sm ${entry.id === report.id ? 'border-primary bg-primary/10' : 'hover:bg-muted'}`}
            onClick={() => {
              setReportId(entry.id);
              setFilters(initial());
              setOffset(0);
              setResult(null);
            }}
          >
            <span className="block font-medium">{entry.name}</span>
            <span className="block text-xs text-muted-foreground">{entry.description}</span>
          </button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        {report.filters.includes('dates') && (
          <>
            <DatePicker
              value={filters.from ?? ''}
              onChange={(from) => {
                change({ from });
              }}
              placeholder="From"
              label="From date"
            />
            <DatePicker
              value={filters.to ?? ''}
              onChange={(to) => {
                change({ to });
              }}
              placeholder="To"
              label="To date"
            />
          </>
        )}
        {report.filters.includes('location') && (
          <LocationFilter
            locations={locations}
            fixed={fixed}
            value={filters.location_id ?? ''}
            onChange={(location_id) => {
              change({ location_id });
            }}
          />
        )}
        {report.filters.includes('method') && (
          <SelectDropdown
            aria-label="Method"
            value={filters.method ?? ''}
            onChange={(method) => {
              change({ method });
            }}
            options={METHODS}
          />
        )}
        {report.filters.includes('status') && (
          <SelectDropdown
            aria-label="Status"
            value={filters.status ?? ''}
            onChange={(status) => {
              change({ status });
            }}
            options={STATUSES}
          />
        )}
        {report.filters.includes('type') && (
          <SelectDropdown
            aria-label="Type"
            value={filters.tx_type ?? ''}
            onChange={(tx_type) => {
              change({ tx_type });
            }}
            options={TYPES}
          />
        )}
        {report.filters.includes('low_stock') && (
          <label className="flex items-center gap-1 text-sm">
            <input
              type="checkbox"
              checked={filters.low_stock === 'true'}
              onChange={(event) => {
                change({ low_stock: event.target.checked ? 'true' : undefined });
              }}
            />
            Low Stock Only
          </label>
        )}
        <button
          type="button"
          className="ml-auto inline-flex items-center gap-1 rounded-md border px-3 py-2 text-sm disabled:opacity-50"
          disabled={rows.length === 0}
          onClick={exportRows}
        >
          <Download className="h-4 w-4" aria-hidden />
          Export CSV
        </button>
      </div>
      <h2 className="font-semibold">
        {report.name}
        <span className="ml-2 text-sm font-normal text-muted-foreground">{`${String(total)} ${total === 1 ? 'result' : 'results'}`}</span>
      </h2>
      <div className="min-h-0 overflow-auto">
        {loading && result === null ? (
          <p className="text-sm text-muted-foreground">Loading report...</p>
        ) : rows.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">No data for this report</p>
        ) : (
          <table className="w-full text-sm" aria-label={report.name}>
            <thead className="text-left text-muted-foreground">
              <tr>
                {report.columns.map((column) => (
                  <th key={column.key} className="py-1 pr-3">
                    {column.label}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {rows.map((row, index) => (
                <tr key={typeof row.id === 'string' ? row.id : index} className="border-t">
                  {report.columns.map((column) => (
                    <td key={column.key} className="py-1.5 pr-3">
                      {column.format === 'boolean' ? (
                        <span
                          className={`rounded px-1.5 py-0.5 text-xs ${row[column.key] === true ? 'bg-red-500/10 text-red-600' : 'bg-muted'}`}
                        >
                          {screenCell(row[column.key], column.format)}
                        </span>
                      ) : (
                        screenCell(row[column.key], column.format)
                      )}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {report.paged && total > 0 && (
        <div className="flex items-center justify-between text-sm">
          <span className="text-muted-foreground">{`Showing ${String(offset + 1)}–${String(Math.min(offset + PAGE_SIZE, total))} of ${String(total)}`}</span>
          <span className="flex gap-2">
            <button
              type="button"
              className="rounded-md border px-2 py-1 disabled:opacity-50"
              disabled={offset === 0 || loading}
              onClick={() => {
                setOffset(offset - PAGE_SIZE);
              }}
            >
              Previous
            </button>
            <button
              type="button"
              className="rounded-md border px-2 py-1 disabled:opacity-50"
              disabled={offset + PAGE_SIZE >= total || loading}
              onClick={() => {
                setOffset(offset + PAGE_SIZE);
              }}
            >
              Next
            </button>
          </span>
        </div>
      )}
    </div>
  );
}
