import { DatePicker } from '../../core/components/DatePicker';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { smallButton } from '../shared/formStyles';
import { fleetApi } from './api';
import { FormDialog } from './FormDialog';
import { checkDriver, type DriverDraft } from './formRules';
import type { Driver } from './types';
import { useDraftForm } from './useDraftForm';

interface Props {
  orgId: string;
  driver: Driver | null;
  onClose: () => void;
  onSaved: () => void;
}

const draftOf = (driver: Driver | null): DriverDraft => ({
  full_name: driver?.full_name ?? '',
  phone: driver?.phone ?? '',
  email: driver?.email ?? '',
  license_number: driver?.license_number ?? '',
  license_expiry: driver?.license_expiry?.slice(0, 10) ?? '',
});

/** "Add Driver" or "Edit Driver"; the licence expiry is a local calendar day. */
export function DriverForm({ orgId, driver, onClose, onSaved }: Props) {
  const form = useDraftForm({
    initial: () => draftOf(driver),
    check: checkDriver,
    send: (input) =>
      driver === null
        ? fleetApi.createDriver(orgId, input)
        : fleetApi.updateDriver(orgId, driver.id, input),
    failure: 'Failed to save driver',
    onSaved,
  });
  const { draft, set } = form;

  return (
    <FormDialog
      title={driver === null ? 'Add Driver' : 'Edit Driver'}
      subtitle={driver === null ? 'Register a new driver' : `Editing ${driver.full_name}`}
      form={form}
      confirm={{ label: driver === null ? 'Add Driver' : 'Save Changes', busy: 'Saving...' }}
      onClose={onClose}
    >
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
    </FormDialog>
  );
}
