import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { Field, FieldGroup } from '../shared/formParts';
import { failureText, fieldClass } from '../shared/formStyles';
import { fleetApi } from './api';
import type { Driver, Vehicle } from './types';
import { vehicleOptions } from './vehicleSearch';

interface Props {
  orgId: string;
  vehicles: readonly Vehicle[];
  drivers: readonly Driver[];
  onClose: () => void;
  onSaved: () => void;
}

/** "Create Assignment": an active vehicle to an active driver. */
export function AssignmentForm({ orgId, vehicles, drivers, onClose, onSaved }: Props) {
  const [vehicleId, setVehicleId] = useState('');
  const [driverId, setDriverId] = useState('');
  const [notes, setNotes] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const activeVehicles = vehicles.filter((vehicle) => vehicle.status === 'active');
  const activeDrivers = drivers.filter((driver) => driver.status === 'active');

  const save = async () => {
    if (vehicleId === '' || driverId === '') {
      setError('Please select a vehicle and a driver');
      return;
    }
    setSaving(true);
    setError(null);
    try {
      await fleetApi.createAssignment(orgId, {
        vehicle_id: vehicleId,
        driver_id: driverId,
        ...(notes.trim() === '' ? {} : { notes: notes.trim() }),
      });
      onSaved();
    } catch (failure) {
      setError(failureText(failure, 'Failed to create assignment'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title="Create Assignment" onClose={onClose}>
      <FieldGroup label="Vehicle *">
        <SearchableDropdown
          value={vehicleId}
          onChange={setVehicleId}
          placeholder="Search registration, make, model..."
          emptyLabel="Select vehicle"
          onSearch={(text) =>
            Promise.resolve(
              vehicleOptions(activeVehicles, text, {
                label: (vehicle) =>
                  `${vehicle.registration_number} - ${vehicle.make} ${vehicle.model}`,
              }),
            )
          }
        />
      </FieldGroup>
      <FieldGroup label="Driver *">
        <SearchableDropdown
          value={driverId}
          onChange={setDriverId}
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
          value={notes}
          onChange={(event) => {
            setNotes(event.target.value);
          }}
        />
      </Field>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Creating...' : 'Create Assignment'}
        confirmDisabled={saving}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
