import { useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { failureText, fieldClass } from '../shared/formStyles';
import { fleetApi } from './api';
import { checkMaintenance, type MaintenanceDraft } from './formRules';
import { titleCase } from './looks';
import type { MaintenanceType, Vehicle } from './types';
import { vehicleOptions } from './vehicleSearch';

interface Props {
  orgId: string;
  vehicles: readonly Vehicle[];
  onClose: () => void;
  onSaved: () => void;
}

const TYPES: MaintenanceType[] = ['routine', 'repair', 'inspection', 'emergency'];

/** "Schedule Maintenance"; the vehicle is searched among every vehicle in service. */
export function MaintenanceForm({ orgId, vehicles, onClose, onSaved }: Props) {
  const [draft, setDraft] = useState<MaintenanceDraft>({
    vehicle_id: '',
    maintenance_type: 'routine',
    description: '',
    cost: '',
    currency: 'TZS',
    scheduled_date: '',
    vendor: '',
    notes: '',
  });
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof MaintenanceDraft) => (value: string) => {
    setDraft((previous) => ({ ...previous, [key]: value }));
  };
  const inService = vehicles.filter((vehicle) => vehicle.status !== 'decommissioned');

  const save = async () => {
    const checked = checkMaintenance(draft);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      await fleetApi.createMaintenance(orgId, checked.input);
      onSaved();
    } catch (failure) {
      setError(failureText(failure, 'Failed to schedule maintenance'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title="Schedule Maintenance" onClose={onClose}>
      <FieldGroup label="Vehicle *">
        <SearchableDropdown
          value={draft.vehicle_id}
          onChange={set('vehicle_id')}
          placeholder="Search registration, make, model..."
          emptyLabel="Select vehicle"
          onSearch={(text) => Promise.resolve(vehicleOptions(inService, text))}
        />
      </FieldGroup>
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
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Scheduling...' : 'Schedule Maintenance'}
        confirmDisabled={saving}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
