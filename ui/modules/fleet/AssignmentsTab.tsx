import { useCallback, useState } from 'react';
import { Chip } from '../shared/Chip';
import { SmallButton } from '../shared/RowActions';
import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import { fleetApi } from './api';
import { AssignmentForm } from './AssignmentForm';
import { FilterChips } from './FilterChips';
import type { FleetTabProps } from './fleetStore';
import { ASSIGNMENT_LOOK } from './looks';
import { ListState } from '../shared/ListState';
import { TabHeading } from './TabParts';
import { useLoadedList } from '../shared/useLoadedList';

const STATUSES = ['all', 'active', 'completed'] as const;

/** Who drives which vehicle, with ending and creating assignments. */
export function AssignmentsTab({ orgId, fleet }: FleetTabProps) {
  const [status, setStatus] = useState<(typeof STATUSES)[number]>('all');
  const [ending, setEnding] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const canWrite = fleet.can('fleet.assignments.write');

  const fetchList = useCallback(
    () => fleetApi.listAssignments(orgId, { status: status === 'all' ? '' : status }),
    [orgId, status],
  );
  const { list, reload: load } = useLoadedList(fetchList, 'Fleet', 'assignments');
  const rows = list ?? [];

  const end = async (id: string) => {
    setEnding(id);
    try {
      await fleetApi.endAssignment(orgId, id);
      load();
    } catch (error) {
      console.error('[Fleet] Failed to end the assignment:', error);
    } finally {
      setEnding(null);
    }
  };

  return (
    <div className="flex flex-col gap-3">
      <TabHeading
        title="Assignments"
        addLabel="New Assignment"
        canAdd={canWrite}
        onAdd={() => {
          setCreating(true);
        }}
      />
      <FilterChips
        label="Assignment status"
        values={STATUSES}
        value={status}
        onChange={setStatus}
      />
      <ListState
        items={list === null ? null : rows}
        loading="Loading assignments..."
        empty="No assignments found"
      >
        {() => (
          <DataTable
            headings={[
              'Vehicle',
              'Driver',
              'Status',
              'Started',
              'Ended',
              ...(canWrite ? [''] : []),
            ]}
          >
            {rows.map((one) => (
              <tr key={one.id} className="border-t">
                <td className={`${cellClass} font-medium`}>{one.vehicle_reg}</td>
                <td className={cellClass}>{one.driver_name}</td>
                <td className={cellClass}>
                  <Chip look={ASSIGNMENT_LOOK[one.status]}>{one.status}</Chip>
                </td>
                <td className={cellClass}>{formatLocalDateTime(one.started_at)}</td>
                <td className={cellClass}>
                  {one.ended_at ? formatLocalDateTime(one.ended_at) : '-'}
                </td>
                {canWrite && (
                  <td className={cellClass}>
                    {one.status === 'active' && (
                      <SmallButton
                        tone="danger"
                        label={`End assignment of ${one.vehicle_reg}`}
                        onClick={() => void end(one.id)}
                      >
                        {ending === one.id ? 'Ending...' : 'End'}
                      </SmallButton>
                    )}
                  </td>
                )}
              </tr>
            ))}
          </DataTable>
        )}
      </ListState>
      {creating && (
        <AssignmentForm
          orgId={orgId}
          vehicles={fleet.vehicles}
          drivers={fleet.drivers}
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
