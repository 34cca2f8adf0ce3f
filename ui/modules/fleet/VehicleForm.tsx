import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { failureText } from '../shared/formStyles';
import { fleetApi } from './api';
import { checkVehicle, type VehicleDraft } from './formRules';
import { titleCase } from './looks';
import { FUEL_TYPES, type FuelType, type Vehicle } from './types';

interface Props {
  orgId: string;
  vehicle: Vehicle | null;
  onClose: () => void;
  onSaved: () => void;
}

const draftOf = (vehicle: Vehicle | null): VehicleDraft => ({
  registration_number: vehicle?.registration_number ?? '',
  vin: vehicle?.vin ?? '',
  make: vehicle?.make ?? '',
  model: vehicle?.model ?? '',
  year: vehicle?.year == null ? '' : String(vehicle.year),
  color: vehicle?.color ?? '',
  fuel_type: vehicle?.fuel_type ?? 'diesel',
  odometer_km: vehicle === null ? '' : String(vehicle.odometer_km),
  insurance_policy_id: vehicle?.insurance_policy_id ?? '',
});

const FUEL_OPTIONS = FUEL_TYPES.map((fuel) => ({ value: fuel, label: titleCase(fuel) }));

/** "Add Vehicle" or "Edit Vehicle". */
export function VehicleForm({ orgId, vehicle, onClose, onSaved }: Props) {
  const [draft, setDraft] = useState(() => draftOf(vehicle));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof VehicleDraft) => (value: string) => {
    setDraft((previous) => ({ ...previous, [key]: value }));
  };

  const save = async () => {
    const checked = checkVehicle(draft);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      if (vehicle === null) await fleetApi.createVehicle(orgId, checked.input);
      else await fleetApi.updateVehicle(orgId, vehicle.id, checked.input);
      onSaved();
    } catch (failure) {
      setError(failureText(failure, 'Failed to save vehicle'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={vehicle === null ? 'Add Vehicle' : 'Edit Vehicle'} onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">
        {vehicle === null
          ? 'Register a new vehicle in the fleet'
          : `Editing ${vehicle.registration_number}`}
      </p>
      <div className="grid grid-cols-2 gap-3">
        <Field label="Registration Number *" className="col-span-2">
          <TextInput
            value={draft.registration_number}
            onChange={(value) => {
              set('registration_number')(value.toUpperCase());
            }}
            placeholder="T 123 ABC"
          />
        </Field>
        <Field label="Make *">
          <TextInput value={draft.make} onChange={set('make')} />
        </Field>
        <Field label="Model *">
          <TextInput value={draft.model} onChange={set('model')} />
        </Field>
        <Field label="Year">
          <TextInput value={draft.year} onChange={set('year')} inputMode="numeric" />
        </Field>
        <Field label="Color">
          <TextInput value={draft.color} onChange={set('color')} />
        </Field>
        <FieldGroup label="Fuel Type">
          <SelectDropdown<FuelType>
            value={draft.fuel_type}
            options={FUEL_OPTIONS}
            onChange={(value) => {
              set('fuel_type')(value);
            }}
          />
        </FieldGroup>
        <Field label="Odometer (km)">
          <TextInput value={draft.odometer_km} onChange={set('odometer_km')} inputMode="numeric" />
        </Field>
        <Field label="VIN">
          <TextInput value={draft.vin} onChange={set('vin')} />
        </Field>
        <Field label="Insurance Policy ID">
          <TextInput value={draft.insurance_policy_id} onChange={set('insurance_policy_id')} />
        </Field>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : vehicle === null ? 'Add Vehicle' : 'Save Changes'}
        confirmDisabled={saving}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
