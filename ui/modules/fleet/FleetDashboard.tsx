import { useState } from 'react';
import { Chip } from '../shared/Chip';
import { DataTable, StatCard } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import type { FleetTabProps } from './fleetStore';
import { InsuranceList, type InsuranceView } from './InsuranceList';
import { PERIODS, expiringIn, withInsuranceStatus } from './insuranceRules';
import { ASSIGNMENT_LOOK, INSURANCE_LOOK, VEHICLE_LOOK } from './looks';
import { useDashboardData } from './useDashboardData';
import type { InsuranceStatus } from './types';

const INSURANCE_CARDS: { status: InsuranceStatus; label: string }[] = [
  { status: 'active', label: 'Active' },
  { status: 'expired', label: 'Expired' },
  { status: 'pending', label: 'Pending' },
  { status: 'unknown', label: 'Unknown' },
];

function CountButton(props: { label: string; count: number; look?: string; onOpen?: () => void }) {
  const { label, count, look, onOpen } = props;
  return (
    <button
      type="button"
      disabled={onOpen === undefined}
      onClick={onOpen}
      className="flex flex-col items-start rounded-md border p-2 text-left enabled:hover:bg-muted disabled:cursor-default"
    >
      <span className="text-xs text-muted-foreground">{label}</span>
      <span className={`text-xl font-semibold ${look ?? ''}`}>{count}</span>
    </button>
  );
}

/** The fleet at a glance, kept live by reloads and insurance updates. */
export function FleetDashboard({ orgId }: FleetTabProps) {
  const { data, updatedAt } = useDashboardData(orgId);
  const [view, setView] = useState<InsuranceView | null>(null);
  if (data === null) return <p className="text-sm text-muted-foreground">Loading dashboard...</p>;
  const { vehicles, drivers, assignments, maintenance } = data;
  if (view !== null) {
    return (
      <InsuranceList
        view={view}
        vehicles={vehicles}
        onBack={() => {
          setView(null);
        }}
      />
    );
  }

  const count = (status: string) => vehicles.filter((one) => one.status === status).length;
  const now = new Date();
  const recent = [...assignments]
    .sort((a, b) => b.started_at.localeCompare(a.started_at))
    .slice(0, 5);
  return (
    <div className="flex flex-col gap-4">
      <p className="flex items-center gap-2 text-xs text-muted-foreground" aria-live="polite">
        <span className="h-2 w-2 rounded-full bg-green-500" aria-hidden />
        {`Live — updated ${updatedAt?.toLocaleTimeString() ?? '-'}`}
      </p>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatCard
          label="Total Vehicles"
          value={String(vehicles.length)}
          caption={`${String(count('active'))} active`}
        />
        <StatCard
          label="Active Drivers"
          value={String(drivers.filter((one) => one.status === 'active').length)}
          caption="Currently available"
        />
        <StatCard
          label="Active Assignments"
          value={String(assignments.filter((one) => one.status === 'active').length)}
          caption="Vehicles in use"
        />
        <StatCard
          label="Pending Maintenance"
          value={String(
            maintenance.filter((one) => one.status === 'scheduled' || one.status === 'in_progress')
              .length,
          )}
          caption="Scheduled or in progress"
        />
      </div>
      <div className="grid gap-3 lg:grid-cols-3">
        <section className="rounded-md border p-3" aria-label="Vehicle Status">
          <h3 className="mb-2 font-semibold">Vehicle Status</h3>
          <div className="grid grid-cols-3 gap-2">
            {(['active', 'maintenance', 'decommissioned'] as const).map((status) => (
              <CountButton
                key={status}
                label={status.charAt(0).toUpperCase() + status.slice(1)}
                count={count(status)}
                look={VEHICLE_LOOK[status].text}
              />
            ))}
          </div>
        </section>
        <section className="rounded-md border p-3" aria-label="Insurance Status">
          <h3 className="mb-2 font-semibold">Insurance Status</h3>
          <div className="grid grid-cols-4 gap-2">
            {INSURANCE_CARDS.map(({ status, label }) => (
              <CountButton
                key={status}
                label={label}
                count={withInsuranceStatus(vehicles, status).length}
                look={INSURANCE_LOOK[status].text}
                onOpen={() => {
                  setView({ kind: 'status', status });
                }}
              />
            ))}
          </div>
        </section>
        <section className="rounded-md border p-3" aria-label="Insurance Expiry Forecast">
          <h3 className="font-semibold">Insurance Expiry Forecast</h3>
          <p className="mb-2 text-xs text-muted-foreground">
            Active policies expiring within each period
          </p>
          <div className="grid grid-cols-3 gap-2">
            {PERIODS.map((period) => {
              const due = expiringIn(vehicles, period.key, now).length;
              return (
                <CountButton
                  key={period.key}
                  label={period.label}
                  count={due}
                  {...(due > 0
                    ? {
                        onOpen: () => {
                          setView({ kind: 'period', period: period.key });
                        },
                      }
                    : {})}
                />
              );
            })}
          </div>
        </section>
      </div>
      <section className="flex flex-col gap-2" aria-label="Recent Assignments">
        <h3 className="font-semibold">Recent Assignments</h3>
        {recent.length === 0 ? (
          <p className="text-sm text-muted-foreground">No assignments yet</p>
        ) : (
          <DataTable headings={['Vehicle', 'Driver', 'Status', 'Started']}>
            {recent.map((one) => (
              <tr key={one.id} className="border-t">
                <td className={cellClass}>{one.vehicle_reg}</td>
                <td className={cellClass}>{one.driver_name}</td>
                <td className={cellClass}>
                  <Chip look={ASSIGNMENT_LOOK[one.status]}>{one.status}</Chip>
                </td>
                <td className={cellClass}>{formatLocalDateTime(one.started_at)}</td>
              </tr>
            ))}
          </DataTable>
        )}
      </section>
    </div>
  );
}
