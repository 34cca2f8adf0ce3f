import { useState } from 'react';
import { Chip } from '../shared/Chip';
import { SmallButton } from '../shared/RowActions';
import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { DriverForm } from './DriverForm';
import { initials, licenceExpiry, searchDrivers } from './driverRules';
import { FilterChips, SearchBox } from './FilterChips';
import { refreshDrivers, type FleetTabProps } from './fleetStore';
import { DRIVER_LOOK } from './looks';
import { ListState } from '../shared/ListState';
import { TabHeading } from './TabParts';
import type { Driver } from './types';

const STATUSES = ['all', 'active', 'suspended', 'inactive'] as const;
const TONE = { expired: 'text-red-600', soon: 'text-yellow-600' } as const;

/** The fleet's drivers and their licences. */
export function DriversTab({ orgId, fleet }: FleetTabProps) {
  const [status, setStatus] = useState<(typeof STATUSES)[number]>('all');
  const [search, setSearch] = useState('');
  const [form, setForm] = useState<{ driver: Driver | null } | null>(null);
  const canWrite = fleet.can('fleet.drivers.write');
  const shown = searchDrivers(fleet.drivers, status, search);
  const now = new Date();
  const headings = [
    'Driver',
    'Phone',
    'License',
    'License Expiry',
    'Status',
    ...(canWrite ? ['Actions'] : []),
  ];

  return (
    <div className="flex flex-col gap-3">
      <TabHeading
        title="Drivers"
        addLabel="Add Driver"
        canAdd={canWrite}
        onAdd={() => {
          setForm({ driver: null });
        }}
      />
      <div className="flex flex-wrap items-center gap-3">
        <FilterChips label="Driver status" values={STATUSES} value={status} onChange={setStatus} />
        <SearchBox
          placeholder="Search name, phone, license..."
          value={search}
          onChange={setSearch}
        />
      </div>
      <ListState
        items={fleet.loading ? null : shown}
        loading="Loading drivers..."
        empty="No drivers found"
      >
        {() => (
          <DataTable headings={headings}>
            {shown.map((driver) => {
              const expiry = licenceExpiry(driver.license_expiry, now);
              return (
                <tr key={driver.id} className="border-t">
                  <td className={cellClass}>
                    <span className="flex items-center gap-2">
                      <span
                        className="flex h-8 w-8 items-center justify-center rounded-full bg-muted text-xs font-semibold"
                        aria-hidden
                      >
                        {initials(driver.full_name)}
                      </span>
                      <span className="flex flex-col">
                        <span className="font-medium">{driver.full_name}</span>
                        {driver.email && (
                          <span className="text-xs text-muted-foreground">{driver.email}</span>
                        )}
                      </span>
                    </span>
                  </td>
                  <td className={cellClass}>{driver.phone ?? '-'}</td>
                  <td className={cellClass}>{driver.license_number}</td>
                  <td className={`${cellClass} ${expiry.tone === null ? '' : TONE[expiry.tone]}`}>
                    {expiry.text}
                  </td>
                  <td className={cellClass}>
                    <Chip look={DRIVER_LOOK[driver.status]}>{driver.status}</Chip>
                  </td>
                  {canWrite && (
                    <td className={cellClass}>
                      <SmallButton
                        label={`Edit ${driver.full_name}`}
                        onClick={() => {
                          setForm({ driver });
                        }}
                      >
                        Edit
                      </SmallButton>
                    </td>
                  )}
                </tr>
              );
            })}
          </DataTable>
        )}
      </ListState>
      {form !== null && (
        <DriverForm
          orgId={orgId}
          driver={form.driver}
          onClose={() => {
            setForm(null);
          }}
          onSaved={() => {
            setForm(null);
            void refreshDrivers(orgId);
          }}
        />
      )}
    </div>
  );
}
