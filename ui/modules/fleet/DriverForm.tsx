import { useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { failureText, smallButton } from '../shared/formStyles';
import { fleetApi } from './api';
import { checkDriver, type DriverDraft } from './formRules';
import type { Driver } from './types';

interface Props {
  orgId: string;
  driver: Driver | null;
  onClose: () => void;
  onSaved: () => void;
}

/** "Add Driver" or "Edit Driver"; the licence expiry is a local calendar day. */
export function DriverForm({ orgId, driver, onClose, onSaved }: Props) {
  const [draft, setDraft] = useState<DriverDraft>({
    full_name: driver?.full_name ?? '',
    phone: driver?.phone ?? '',
    email: driver?.email ?? '',
    license_number: driver?.license_number ?? '',
    license_expiry: driver?.license_expiry?.slice(0, 10) ?? '',
  });
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof DriverDraft) => (value: string) => {
    setDraft((previous) => ({ ...previous, [key]: value }));
  };

  const save = async () => {
    const checked = checkDriver(draft);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      if (driver === null) await fleetApi.createDriver(orgId, checked.input);
      else await fleetApi.updateDriver(orgId, driver.id, checked.input);
      onSaved();
    } catch (failure) {
      setError(failureText(failure, 'Failed to save driver'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={driver === null ? 'Add Driver' : 'Edit Driver'} onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">
        {driver === null ? 'Register a new driver' : `Editing ${driver.full_name}`}
      </p>
      <div className="grid grid-cols-2 gap-3">
        <Field label="Full Name *" className="col-span-2">
          <TextInput value={draft.full_name} onChange={set('full_name')} />
        </Field>
        <Field label="Phone">
          <TextInput value={draft.phone} onChange={set('phone')} type="tel" />
        </Field>
        <Field label="Email">
          <TextInput value={draft.email} onChange={set('email')} type="email" />
        </Field>
        <Field label="License Number *">
          <TextInput value={draft.license_number} onChange={set('license_number')} />
        </Field>
        <FieldGroup label="License Expiry">
          <div className="flex items-center gap-1">
            <DatePicker
              value={draft.license_expiry}
              onChange={set('license_expiry')}
              label="License Expiry"
            />
            {draft.license_expiry !== '' && (
              <button
                type="button"
                className={smallButton}
                onClick={() => {
                  set('license_expiry')('');
                }}
              >
                Clear
              </button>
            )}
          </div>
        </FieldGroup>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : driver === null ? 'Add Driver' : 'Save Changes'}
        confirmDisabled={saving}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
