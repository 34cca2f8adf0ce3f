import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { Chip } from '../shared/Chip';
import { SmallButton } from '../shared/RowActions';
import { DataTable } from '../shared/formParts';
import { cellClass, primaryButton } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import { fleetApi } from './api';
import { AssignmentForm } from './AssignmentForm';
import { FilterChips } from './FilterChips';
import type { FleetTabProps } from './fleetStore';
import { ASSIGNMENT_LOOK } from './looks';
import type { Assignment } from './types';

const STATUSES = ['all', 'active', 'completed'] as const;

/** Who drives which vehicle, with ending and creating assignments. */
export function AssignmentsTab({ orgId, fleet }: FleetTabProps) {
  const [status, setStatus] = useState<(typeof STATUSES)[number]>('all');
  const [list, setList] = useState<Assignment[] | null>(null);
  const [ending, setEnding] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const canWrite = fleet.can('fleet.assignments.write');

  const load = useCallback(() => {
    fleetApi
      .listAssignments(orgId, { status: status === 'all' ? '' : status })
      .then(setList)
      .catch((error: unknown) => {
        console.error('[Fleet] Failed to load assignments:', error);
        setList((previous) => previous ?? []);
      });
  }, [orgId, status]);
  useEffect(load, [load]);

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
      <div className="flex items-center gap-2">
        <h2 className="text-lg font-semibold">Assignments</h2>
        {canWrite && (
          <button
            type="button"
            className={`${primaryButton} ml-auto`}
            onClick={() => {
              setCreating(true);
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            New Assignment
          </button>
        )}
      </div>
      <FilterChips
        label="Assignment status"
        values={STATUSES}
        value={status}
        onChange={setStatus}
      />
      {list === null ? (
        <p className="text-sm text-muted-foreground">Loading assignments...</p>
      ) : list.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">No assignments found</p>
      ) : (
        <DataTable
          headings={['Vehicle', 'Driver', 'Status', 'Started', 'Ended', ...(canWrite ? [''] : [])]}
        >
          {list.map((one) => (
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
