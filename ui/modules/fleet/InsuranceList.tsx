import { ArrowLeft, Download } from 'lucide-react';
import { useMemo, useState } from 'react';
import { DataTable } from '../shared/formParts';
import { cellClass, secondaryButton } from '../shared/formStyles';
import { writeCsv } from '../shared/csv';
import { formatLocalDate } from '../shared/format';
import { exportCsv } from './exportCsv';
import { SearchBox } from './FilterChips';
import {
  EXPIRY_CSV_HEADER,
  PERIODS,
  STATUS_CSV_HEADER,
  STATUS_TITLES,
  expiringIn,
  expiryCsvRow,
  searchInsured,
  statusCsvRow,
  utcDay,
  withInsuranceStatus,
  type PeriodKey,
} from './insuranceRules';
import type { InsuranceStatus, Vehicle } from './types';

export type InsuranceView =
  { kind: 'status'; status: InsuranceStatus } | { kind: 'period'; period: PeriodKey };

interface Props {
  view: InsuranceView;
  vehicles: readonly Vehicle[];
  onBack: () => void;
}

const dateText = (value: string | null | undefined) =>
  value ? formatLocalDate(value.slice(0, 10)) : '-';

/** The vehicles of one insurance status, or of one expiry period, with search and CSV export. */
export function InsuranceList({ view, vehicles, onBack }: Props) {
  const [search, setSearch] = useState('');
  const [busy, setBusy] = useState(false);
  const all = useMemo(
    () =>
      view.kind === 'status'
        ? withInsuranceStatus(vehicles, view.status)
        : expiringIn(vehicles, view.period, new Date()),
    [view, vehicles],
  );
  const shown = searchInsured(all, search);
  const title =
    view.kind === 'status'
      ? STATUS_TITLES[view.status]
      : (PERIODS.find((period) => period.key === view.period)?.title ?? '');
  const unknown = view.kind === 'status' && view.status === 'unknown';
  const headings = unknown
    ? ['Registration', 'Vehicle', 'Year', 'Chassis No.']
    : [
        'Registration',
        'Vehicle',
        'Year',
        'Insurer',
        'Cover Note',
        'Product',
        'Valid From',
        'Valid Until',
      ];

  const onExport = async () => {
    setBusy(true);
    const [name, text] =
      view.kind === 'status'
        ? [
            `fleet-insurance-${view.status}-${utcDay()}.csv`,
            writeCsv(STATUS_CSV_HEADER, shown.map(statusCsvRow)),
          ]
        : [
            `fleet-insurance-expiry-${view.period}-${utcDay()}.csv`,
            writeCsv(EXPIRY_CSV_HEADER, shown.map(expiryCsvRow)),
          ];
    await exportCsv(name, text);
    setBusy(false);
  };

  return (
    <section className="flex flex-col gap-3" aria-label={title}>
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" className={secondaryButton} onClick={onBack}>
          <ArrowLeft className="h-4 w-4" aria-hidden />
          Dashboard
        </button>
        <h2 className="text-lg font-semibold">{title}</h2>
        <span className="text-sm text-muted-foreground">
          {`${String(shown.length)} vehicle${shown.length === 1 ? '' : 's'}`}
        </span>
        <button
          type="button"
          className={`${secondaryButton} ml-auto`}
          disabled={busy}
          onClick={() => void onExport()}
        >
          <Download className="h-4 w-4" aria-hidden />
          Export CSV
        </button>
      </div>
      <SearchBox
        placeholder="Search registration, make, model, insurer..."
        value={search}
        onChange={setSearch}
      />
      {shown.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">No vehicles found</p>
      ) : (
        <DataTable headings={headings}>
          {shown.map((vehicle) => (
            <tr key={vehicle.id} className="border-t">
              <td className={`${cellClass} font-medium`}>{vehicle.registration_number}</td>
              <td className={cellClass}>{`${vehicle.make} ${vehicle.model}`}</td>
              <td className={cellClass}>{vehicle.year ?? '-'}</td>
              {unknown ? (
                <td className={cellClass}>{vehicle.chassis_number ?? '-'}</td>
              ) : (
                <>
                  <td className={cellClass}>{vehicle.insurance_insurer ?? '-'}</td>
                  <td className={cellClass}>{vehicle.insurance_cover_note ?? '-'}</td>
                  <td className={cellClass}>{vehicle.insurance_product ?? '-'}</td>
                  <td className={cellClass}>{dateText(vehicle.insurance_start_date)}</td>
                  <td className={cellClass}>{dateText(vehicle.insurance_end_date)}</td>
                </>
              )}
            </tr>
          ))}
        </DataTable>
      )}
    </section>
  );
}
