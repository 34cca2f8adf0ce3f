import { SearchableDropdown } from '../shared/SearchableDropdown';
import { Field, FieldGroup } from '../shared/formParts';
import { fieldClass } from '../shared/formStyles';
import { fleetApi } from './api';
import { FormDialog } from './FormDialog';
import type { Checked } from './formRules';
import type { Driver, Vehicle } from './types';
import { useDraftForm } from './useDraftForm';
import { VehicleField } from './VehicleField';

interface Props {
  orgId: string;
  vehicles: readonly Vehicle[];
  drivers: readonly Driver[];
  onClose: () => void;
  onSaved: () => void;
}

interface AssignmentDraft {
  vehicle_id: string;
  driver_id: string;
  notes: string;
}

const checkAssignment = (
  draft: AssignmentDraft,
): Checked<{ vehicle_id: string; driver_id: string; notes?: string }> =>
  draft.vehicle_id === '' || draft.driver_id === ''
    ? { error: 'Please select a vehicle and a driver' }
    : {
        input: {
          vehicle_id: draft.vehicle_id,
          driver_id: draft.driver_id,
          ...(draft.notes.trim() === '' ? {} : { notes: draft.notes.trim() }),
        },
      };

/** "Create Assignment": an active vehicle to an active driver. */
export function AssignmentForm({ orgId, vehicles, drivers, onClose, onSaved }: Props) {
  const form = useDraftForm({
    initial: { vehicle_id: '', driver_id: '', notes: '' },
    check: checkAssignment,
    send: (input) => fleetApi.createAssignment(orgId, input),
    failure: 'Failed to create assignment',
    onSaved,
  });
  const { draft, set } = form;
  const activeVehicles = vehicles.filter((vehicle) => vehicle.status === 'active');
  const activeDrivers = drivers.filter((driver) => driver.status === 'active');

  return (
    <FormDialog
      title="Create Assignment"
      form={form}
      confirm={{ label: 'Create Assignment', busy: 'Creating...' }}
      onClose={onClose}
    >
      <VehicleField
        vehicles={activeVehicles}
        value={draft.vehicle_id}
        onChange={set('vehicle_id')}
        optionLabel={(vehicle) =>
          `${vehicle.registration_number} - ${vehicle.make} ${vehicle.model}`
        }
      />
      <FieldGroup label="Driver *">
        <SearchableDropdown
          value={draft.driver_id}
          onChange={set('driver_id')}
          placeholder="Search drivers..."
          emptyLabel="Select driver"
          onSearch={(text) =>
            Promise.resolve(
              activeDrivers
                .filter((driver) =>
                  driver.full_name.toLowerCase().includes(text.trim().toLowerCase()),
                )
                .map((driver) => ({
                  value: driver.id,
                  label: driver.full_name,
                  sublabel: driver.license_number,
                })),
            )
          }
        />
      </FieldGroup>
      <Field label="Notes">
        <textarea
          className={fieldClass}
          rows={3}
          value={draft.notes}
          onChange={(event) => {
            set('notes')(event.target.value);
          }}
        />
      </Field>
    </FormDialog>
  );
}
