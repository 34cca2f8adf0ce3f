import { FileSpreadsheet, Plus, ShieldQuestion } from 'lucide-react';
import { useState } from 'react';
import { Chip } from '../shared/Chip';
import { VirtualTiles } from '../shared/VirtualTiles';
import { primaryButton, secondaryButton } from '../shared/formStyles';
import { formatNumber } from '../shared/format';
import { FilterChips, SearchBox } from './FilterChips';
import { refreshVehicles, type FleetTabProps } from './fleetStore';
import { ImportDialog } from './import/ImportDialog';
import { INSURANCE_LOOK, VEHICLE_LOOK, titleCase } from './looks';
import { ListState } from '../shared/ListState';
import { UninsuredPanel } from './UninsuredPanel';
import { useUninsuredJob } from './useUninsuredJob';
import { VehicleDetails } from './VehicleDetails';
import { VehicleForm } from './VehicleForm';
import type { Vehicle } from './types';
import { searchVehicles } from './vehicleSearch';

const STATUSES = ['all', 'active', 'maintenance', 'decommissioned'] as const;
type StatusFilter = (typeof STATUSES)[number];

function VehicleTile({ vehicle, onOpen }: { vehicle: Vehicle; onOpen: () => void }) {
  return (
    <div role="listitem" aria-label={vehicle.registration_number} className="h-full">
      <button
        type="button"
        onClick={onOpen}
        className="flex h-full w-full flex-col gap-1 rounded-md border p-3 text-left text-sm hover:bg-muted"
      >
        <span className="flex items-center justify-between gap-2">
          <span className="font-semibold">{vehicle.registration_number}</span>
          <Chip look={VEHICLE_LOOK[vehicle.status].chip}>{vehicle.status}</Chip>
        </span>
        <span className="text-muted-foreground">{`${vehicle.make} ${vehicle.model}`}</span>
        <span className="text-xs text-muted-foreground">
          {[
            vehicle.year ?? '-',
            titleCase(vehicle.fuel_type),
            `${formatNumber(vehicle.odometer_km, { format: 'platform' })} km`,
          ].join(' · ')}
        </span>
        <span className="flex items-center gap-1 text-xs">
          Insurance:
          <Chip look={INSURANCE_LOOK[vehicle.insurance_status].chip}>
            {vehicle.insurance_status}
          </Chip>
        </span>
      </button>
    </div>
  );
}

/** The fleet's vehicles with their details, checks, the uninsured check and bulk import. */
export function VehiclesTab({ orgId, fleet }: FleetTabProps) {
  const [status, setStatus] = useState<StatusFilter>('all');
  const [search, setSearch] = useState('');
  const [openId, setOpenId] = useState<string | null>(null);
  const [form, setForm] = useState<{ vehicle: Vehicle | null } | null>(null);
  const [importing, setImporting] = useState(false);
  const reload = () => void refreshVehicles(orgId);
  const uninsured = useUninsuredJob(orgId, reload);
  const canWrite = fleet.can('fleet.vehicles.write');
  const shown = searchVehicles(fleet.vehicles, status, search);
  const open = fleet.vehicles.find((vehicle) => vehicle.id === openId) ?? null;

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="text-lg font-semibold">Vehicles</h2>
        {canWrite && (
          <div className="ml-auto flex flex-wrap gap-2">
            <button
              type="button"
              className={secondaryButton}
              disabled={uninsured.job !== null}
              onClick={uninsured.start}
            >
              <ShieldQuestion className="h-4 w-4" aria-hidden />
              {uninsured.job !== null ? 'Syncing...' : 'Check Uninsured'}
            </button>
            <button
              type="button"
              className={secondaryButton}
              onClick={() => {
                setImporting(true);
              }}
            >
              <FileSpreadsheet className="h-4 w-4" aria-hidden />
              Import Vehicles
            </button>
            <button
              type="button"
              className={primaryButton}
              onClick={() => {
                setForm({ vehicle: null });
              }}
            >
              <Plus className="h-4 w-4" aria-hidden />
              Add Vehicle
            </button>
          </div>
        )}
      </div>
      {uninsured.job !== null && <UninsuredPanel job={uninsured.job} />}
      <div className="flex flex-wrap items-center gap-3">
        <FilterChips label="Vehicle status" values={STATUSES} value={status} onChange={setStatus} />
        <SearchBox
          placeholder="Search registration, make, model..."
          value={search}
          onChange={setSearch}
        />
      </div>
      <ListState
        items={fleet.loading ? null : shown}
        loading="Loading vehicles..."
        empty="No vehicles found"
      >
        {() => (
          <div className="flex min-h-[320px] flex-1 flex-col">
            <VirtualTiles
              items={shown}
              keyOf={(vehicle) => vehicle.id}
              minTileWidth={240}
              tileHeight={116}
              maxColumns={4}
              role="list"
              aria-label="Vehicles"
              renderTile={(vehicle) => (
                <VehicleTile
                  vehicle={vehicle}
                  onOpen={() => {
                    setOpenId(vehicle.id);
                  }}
                />
              )}
            />
          </div>
        )}
      </ListState>
      {open !== null && form === null && (
        <VehicleDetails
          orgId={orgId}
          vehicle={open}
          canWrite={canWrite}
          onClose={() => {
            setOpenId(null);
          }}
          onEdit={() => {
            setForm({ vehicle: open });
          }}
          onChanged={reload}
        />
      )}
      {form !== null && (
        <VehicleForm
          orgId={orgId}
          vehicle={form.vehicle}
          onClose={() => {
            setForm(null);
          }}
          onSaved={() => {
            setForm(null);
            reload();
          }}
        />
      )}
      {importing && (
        <ImportDialog
          orgId={orgId}
          onClose={() => {
            setImporting(false);
            reload();
          }}
        />
      )}
    </div>
  );
}
