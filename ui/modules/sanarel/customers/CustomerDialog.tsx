import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Switch } from '../../../core/components/Switch';
import { Field, TextInput } from '../../shared/formParts';
import { failureText } from '../../shared/formStyles';
import { createCustomer, updateCustomer } from '../api';
import type { Customer } from '../types';

const blankToNull = (text: string) => (text.trim() === '' ? null : text.trim());

/** Adds or edits a customer; only the name is required. */
export function CustomerDialog({
  orgId,
  customer,
  onClose,
  onSaved,
}: {
  orgId: string;
  customer?: Customer;
  onClose: () => void;
  onSaved: (customer: Customer) => void;
}) {
  const [name, setName] = useState(customer?.name ?? '');
  const [email, setEmail] = useState(customer?.email ?? '');
  const [phone, setPhone] = useState(customer?.phone_number ?? '');
  const [fax, setFax] = useState(customer?.fax ?? '');
  const [active, setActive] = useState(customer?.is_active ?? true);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (name.trim() === '') {
      setError('Name is required.');
      return;
    }
    const input = {
      name: name.trim(),
      email: blankToNull(email),
      phone_number: blankToNull(phone),
      fax: blankToNull(fax),
      is_active: active,
    };
    setSaving(true);
    try {
      onSaved(
        customer
          ? await updateCustomer(orgId, customer.id, input)
          : await createCustomer(orgId, input),
      );
    } catch (failure) {
      setError(failureText(failure, 'Failed to save the customer'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={customer ? 'Edit Customer' : 'Add Customer'} onClose={onClose}>
      <Field label="Name">
        <TextInput value={name} onChange={setName} maxLength={200} />
      </Field>
      <Field label="Email">
        <TextInput value={email} onChange={setEmail} type="email" />
      </Field>
      <div className="grid grid-cols-2 gap-2">
        <Field label="Phone">
          <TextInput value={phone} onChange={setPhone} placeholder="+255..." maxLength={40} />
        </Field>
        <Field label="Fax">
          <TextInput value={fax} onChange={setFax} maxLength={40} />
        </Field>
      </div>
      {customer && (
        <Switch id="customer-active" checked={active} label="Active" onChange={setActive} />
      )}
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : customer ? 'Save' : 'Add Customer'}
        confirmDisabled={saving}
        onConfirm={() => {
          void save();
        }}
      />
    </DialogFrame>
  );
}
