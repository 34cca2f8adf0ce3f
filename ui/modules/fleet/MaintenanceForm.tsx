import { DatePicker } from '../../core/components/DatePicker';
import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { fieldClass } from '../shared/formStyles';
import { fleetApi } from './api';
import { FormDialog } from './FormDialog';
import { checkMaintenance, type MaintenanceDraft } from './formRules';
import { titleCase } from './looks';
import type { MaintenanceType, Vehicle } from './types';
import { useDraftForm } from './useDraftForm';
import { VehicleField } from './VehicleField';

interface Props {
  orgId: string;
  vehicles: readonly Vehicle[];
  onClose: () => void;
  onSaved: () => void;
}

const TYPES: MaintenanceType[] = ['routine', 'repair', 'inspection', 'emergency'];

const EMPTY: MaintenanceDraft = {
  vehicle_id: '',
  maintenance_type: 'routine',
  description: '',
  cost: '',
  currency: 'TZS',
  scheduled_date: '',
  vendor: '',
  notes: '',
};

/** "Schedule Maintenance"; the vehicle is searched among every vehicle in service. */
export function MaintenanceForm({ orgId, vehicles, onClose, onSaved }: Props) {
  const form = useDraftForm({
    initial: EMPTY,
    check: checkMaintenance,
    send: (input) => fleetApi.createMaintenance(orgId, input),
    failure: 'Failed to schedule maintenance',
    onSaved,
  });
  const { draft, set } = form;
  const inService = vehicles.filter((vehicle) => vehicle.status !== 'decommissioned');

  return (
    <FormDialog
      title="Schedule Maintenance"
      form={form}
      confirm={{ label: 'Schedule Maintenance', busy: 'Scheduling...' }}
      onClose={onClose}
    >
      <VehicleField vehicles={inService} value={draft.vehicle_id} onChange={set('vehicle_id')} />
      <div className="grid grid-cols-2 gap-3">
        <FieldGroup label="Type">
          <SelectDropdown<MaintenanceType>
            value={draft.maintenance_type}
            options={TYPES.map((type) => ({ value: type, label: titleCase(type) }))}
            onChange={set('maintenance_type')}
          />
        </FieldGroup>
        <FieldGroup label="Scheduled Date">
          <DatePicker
            value={draft.scheduled_date}
            onChange={set('scheduled_date')}
            label="Scheduled Date"
          />
        </FieldGroup>
        <Field label="Description *" className="col-span-2">
          <TextInput value={draft.description} onChange={set('description')} />
        </Field>
        <Field label="Cost">
          <TextInput value={draft.cost} onChange={set('cost')} inputMode="decimal" />
        </Field>
        <FieldGroup label="Currency">
          <SelectDropdown<'TZS' | 'USD'>
            value={draft.currency}
            options={[
              { value: 'TZS', label: 'TZS' },
              { value: 'USD', label: 'USD' },
            ]}
            onChange={set('currency')}
          />
        </FieldGroup>
        <Field label="Vendor" className="col-span-2">
          <TextInput value={draft.vendor} onChange={set('vendor')} />
        </Field>
        <Field label="Notes" className="col-span-2">
          <textarea
            className={fieldClass}
            rows={2}
            value={draft.notes}
            onChange={(event) => {
              set('notes')(event.target.value);
            }}
          />
        </Field>
      </div>
    </FormDialog>
  );
}
