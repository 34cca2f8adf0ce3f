import { Plus } from 'lucide-react';
import { useState } from 'react';
import { EditDeleteButtons, RowActions } from '../shared/RowActions';
import { DataTable } from '../shared/formParts';
import { cellClass, primaryButton, secondaryButton, smallButton } from '../shared/formStyles';
import { hrApi } from './api';
import { DefaultsDialog, LeaveTypeForm } from './LeaveTypeDialogs';
import type { LeaveType } from './types';

interface Props {
  orgId: string;
  types: LeaveType[];
  canWrite: boolean;
  onChanged: () => void;
}

/** The leave types: defaults, adding, editing and deleting (one or several). */
export function LeaveTypesTab({ orgId, types, canWrite, onChanged }: Props) {
  const [editing, setEditing] = useState<LeaveType | 'new' | null>(null);
  const [defaults, setDefaults] = useState(false);
  const [selected, setSelected] = useState<string[]>([]);

  const removeMany = async (ids: string[]) => {
    for (const id of ids) {
      await hrApi.deleteLeaveType(orgId, id).catch((error: unknown) => {
        console.error('[HR] Failed to delete leave type:', error);
      });
    }
    setSelected([]);
    onChanged();
  };
  const toggle = (id: string) => {
    setSelected((current) =>
      current.includes(id) ? current.filter((one) => one !== id) : [...current, id],
    );
  };
  const allChosen = types.length > 0 && selected.length === types.length;

  return (
    <div className="flex flex-col gap-3">
      {canWrite && (
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            className={secondaryButton}
            onClick={() => {
              setDefaults(true);
            }}
          >
            Load Defaults
          </button>
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setEditing('new');
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            Add Leave Type
          </button>
          {selected.length > 0 && (
            <button
              type="button"
              className={`${secondaryButton} text-red-600`}
              onClick={() => void removeMany(selected)}
            >
              {`Delete ${String(selected.length)} selected`}
            </button>
          )}
        </div>
      )}
      {types.length === 0 ? (
        <div className="flex flex-col items-center gap-2 p-6 text-sm text-muted-foreground">
          <p>No leave types configured</p>
          {canWrite && (
            <div className="flex gap-2">
              <button
                type="button"
                className={smallButton}
                onClick={() => {
                  setDefaults(true);
                }}
              >
                Load Default Leave Types
              </button>
              <button
                type="button"
                className={smallButton}
                onClick={() => {
                  setEditing('new');
                }}
              >
                Add one manually
              </button>
            </div>
          )}
        </div>
      ) : (
        <DataTable
          headings={[
            ...(canWrite ? [''] : []),
            'Name',
            'Days/Year',
            'Paid',
            'Description',
            ...(canWrite ? ['Actions'] : []),
          ]}
        >
          {canWrite && (
            <tr className="border-t">
              <td className={cellClass} colSpan={6}>
                <label className="flex items-center gap-2 text-xs text-muted-foreground">
                  <input
                    type="checkbox"
                    checked={allChosen}
                    onChange={() => {
                      setSelected(allChosen ? [] : types.map((type) => type.id));
                    }}
                  />
                  Select all
                </label>
              </td>
            </tr>
          )}
          {types.map((type) => (
            <tr key={type.id} className="border-t">
              {canWrite && (
                <td className={cellClass}>
                  <input
                    type="checkbox"
                    aria-label={`Select ${type.name}`}
                    checked={selected.includes(type.id)}
                    onChange={() => {
                      toggle(type.id);
                    }}
                  />
                </td>
              )}
              <td className={`${cellClass} font-medium`}>{type.name}</td>
              <td className={cellClass}>{type.days_per_year > 0 ? type.days_per_year : '—'}</td>
              <td className={cellClass}>{type.is_paid ? 'Yes' : 'No'}</td>
              <td className={cellClass}>{type.description ?? ''}</td>
              {canWrite && (
                <RowActions>
                  <EditDeleteButtons
                    name={type.name}
                    onEdit={() => {
                      setEditing(type);
                    }}
                    onDelete={() => void removeMany([type.id])}
                  />
                </RowActions>
              )}
            </tr>
          ))}
        </DataTable>
      )}
      {editing !== null && (
        <LeaveTypeForm
          orgId={orgId}
          type={editing === 'new' ? null : editing}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            onChanged();
          }}
        />
      )}
      {defaults && (
        <DefaultsDialog
          orgId={orgId}
          existing={types}
          onClose={() => {
            setDefaults(false);
          }}
          onAdded={() => {
            setDefaults(false);
            onChanged();
          }}
        />
      )}
    </div>
  );
}
