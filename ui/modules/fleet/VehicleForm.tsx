import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { fleetApi } from './api';
import { FormDialog } from './FormDialog';
import { checkVehicle, type VehicleDraft } from './formRules';
import { titleCase } from './looks';
import { FUEL_TYPES, type FuelType, type Vehicle } from './types';
import { useDraftForm } from './useDraftForm';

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
  const form = useDraftForm({
    initial: () => draftOf(vehicle),
    check: checkVehicle,
    send: (input) =>
      vehicle === null
        ? fleetApi.createVehicle(orgId, input)
        : fleetApi.updateVehicle(orgId, vehicle.id, input),
    failure: 'Failed to save vehicle',
    onSaved,
  });
  const { draft, set } = form;

  return (
    <FormDialog
      title={vehicle === null ? 'Add Vehicle' : 'Edit Vehicle'}
      subtitle={
        vehicle === null
          ? 'Register a new vehicle in the fleet'
          : `Editing ${vehicle.registration_number}`
      }
      form={form}
      confirm={{ label: vehicle === null ? 'Add Vehicle' : 'Save Changes', busy: 'Saving...' }}
      onClose={onClose}
    >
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
            onChange={set('fuel_type')}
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
    </FormDialog>
  );
}
