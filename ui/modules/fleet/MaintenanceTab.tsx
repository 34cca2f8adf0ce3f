import { useCallback, useState } from 'react';
import { Chip } from '../shared/Chip';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { smallButton } from '../shared/formStyles';
import { formatLocalDate, formatNumber } from '../shared/format';
import { fleetApi } from './api';
import { FilterChips } from './FilterChips';
import { refreshVehicles, type FleetTabProps } from './fleetStore';
import { MAINTENANCE_STATUS_LOOK, MAINTENANCE_TYPE_LOOK, titleCase } from './looks';
import { MaintenanceForm } from './MaintenanceForm';
import type { MaintenanceJob, MaintenanceStatus } from './types';
import { ListState } from '../shared/ListState';
import { TabHeading } from './TabParts';
import { useLoadedList } from '../shared/useLoadedList';
import { vehicleOptions } from './vehicleSearch';

const FILTERS = ['all', 'scheduled', 'in_progress', 'completed'] as const;
const MOVES: MaintenanceStatus[] = ['scheduled', 'in_progress', 'completed'];

function JobCard(props: {
  job: MaintenanceJob;
  canWrite: boolean;
  onStatus: (status: MaintenanceStatus) => void;
}) {
  const { job, canWrite, onStatus } = props;
  const [open, setOpen] = useState(false);
  const cost =
    job.cost === null || job.cost === undefined
      ? null
      : `${job.currency} ${formatNumber(job.cost, { format: 'platform' })}`;
  const changeable = canWrite && job.status !== 'completed' && job.status !== 'cancelled';
  return (
    <li className="rounded-md border">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => {
          setOpen(!open);
        }}
        className="flex w-full flex-col gap-1 p-3 text-left text-sm hover:bg-muted"
      >
        <span className="flex flex-wrap items-center gap-2">
          <span className="font-semibold">{job.vehicle_reg}</span>
          <Chip look={MAINTENANCE_TYPE_LOOK[job.maintenance_type]}>{job.maintenance_type}</Chip>
          <Chip look={MAINTENANCE_STATUS_LOOK[job.status]}>{titleCase(job.status)}</Chip>
          <span className="ml-auto text-xs text-muted-foreground">
            {formatLocalDate(job.scheduled_date ?? job.created_at)}
          </span>
        </span>
        <span>{job.description}</span>
        {cost !== null && <span className="text-xs text-muted-foreground">{cost}</span>}
      </button>
      {open && (
        <div className="flex flex-col gap-1 border-t p-3 text-sm">
          {job.vendor && <p>{`Vendor: ${job.vendor}`}</p>}
          {job.odometer_at_service != null && (
            <p>{`Odometer: ${formatNumber(job.odometer_at_service, { format: 'platform' })} km`}</p>
          )}
          {job.completed_date && <p>{`Completed: ${formatLocalDate(job.completed_date)}`}</p>}
          {job.scheduled_date && <p>{`Scheduled: ${formatLocalDate(job.scheduled_date)}`}</p>}
          {job.notes && <p>{`Notes: ${job.notes}`}</p>}
          {changeable && (
            <div className="flex flex-wrap items-center gap-2">
              <span>Update status:</span>
              {MOVES.filter((status) => status !== job.status).map((status) => (
                <button
                  key={status}
                  type="button"
                  className={smallButton}
                  onClick={() => {
                    onStatus(status);
                  }}
                >
                  {titleCase(status)}
                </button>
              ))}
            </div>
          )}
        </div>
      )}
    </li>
  );
}

/** Maintenance jobs of the fleet, filtered by status and vehicle. */
export function MaintenanceTab({ orgId, fleet }: FleetTabProps) {
  const [filter, setFilter] = useState<(typeof FILTERS)[number]>('all');
  const [vehicleId, setVehicleId] = useState('');
  const [creating, setCreating] = useState(false);
  const canWrite = fleet.can('fleet.maintenance.write');

  const fetchJobs = useCallback(
    () => fleetApi.listMaintenance(orgId, vehicleId),
    [orgId, vehicleId],
  );
  const { list: jobs, reload: load } = useLoadedList(fetchJobs, 'Fleet', 'maintenance');

  const changeStatus = async (job: MaintenanceJob, status: MaintenanceStatus) => {
    try {
      await fleetApi.updateMaintenance(orgId, job.id, status);
      load();
      void refreshVehicles(orgId);
    } catch (error) {
      console.error('[Fleet] Failed to change the job status:', error);
    }
  };

  const shown = (jobs ?? []).filter((job) => filter === 'all' || job.status === filter);
  return (
    <div className="flex flex-col gap-3">
      <TabHeading
        title="Maintenance"
        addLabel="Schedule Maintenance"
        canAdd={canWrite}
        onAdd={() => {
          setCreating(true);
        }}
      />
      <div className="flex flex-wrap items-center gap-3">
        <FilterChips
          label="Maintenance status"
          values={FILTERS}
          value={filter}
          onChange={setFilter}
          labels={{
            all: 'All',
            scheduled: 'Scheduled',
            in_progress: 'In Progress',
            completed: 'Completed',
          }}
        />
        <div className="w-64">
          <SearchableDropdown
            value={vehicleId}
            onChange={setVehicleId}
            emptyLabel="All Vehicles"
            placeholder="Search vehicles..."
            onSearch={(text) => Promise.resolve(vehicleOptions(fleet.vehicles, text))}
          />
        </div>
      </div>
      <ListState
        items={jobs === null ? null : shown}
        loading="Loading maintenance records..."
        empty="No maintenance records found"
      >
        {() => (
          <ul className="flex flex-col gap-2">
            {shown.map((job) => (
              <JobCard
                key={job.id}
                job={job}
                canWrite={canWrite}
                onStatus={(status) => void changeStatus(job, status)}
              />
            ))}
          </ul>
        )}
      </ListState>
      {creating && (
        <MaintenanceForm
          orgId={orgId}
          vehicles={fleet.vehicles}
          onClose={() => {
            setCreating(false);
          }}
          onSaved={() => {
            setCreating(false);
            load();
          }}
        />
      )}
    </div>
  );
}
