import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { failureText } from '../../shared/formStyles';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { createMachine, updateMachine, type MachineInput } from '../api';
import type { Machine, NamedItem } from '../types';

interface Props {
  orgId: string;
  machine?: Machine;
  categories: NamedItem[];
  manufacturers: NamedItem[];
  onClose: () => void;
  onSaved: () => void;
}

const blankToNull = (text: string) => (text.trim() === '' ? null : text.trim());

/** "Add Machine" or "Edit Machine": the name is required, the rest may stay empty. */
export function MachineDialog({
  orgId,
  machine,
  categories,
  manufacturers,
  onClose,
  onSaved,
}: Props) {
  const [name, setName] = useState(machine?.name ?? '');
  const [serial, setSerial] = useState(machine?.serial_number ?? '');
  const [model, setModel] = useState(machine?.model_number ?? '');
  const [categoryId, setCategoryId] = useState(machine?.category_id ?? '');
  const [manufacturerId, setManufacturerId] = useState(machine?.manufacturer_id ?? '');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const none = { value: '', label: '-- None --' };

  const save = async () => {
    if (name.trim() === '') {
      setError('Give the machine a name.');
      return;
    }
    const input: MachineInput = {
      name: name.trim(),
      serial_number: blankToNull(serial),
      model_number: blankToNull(model),
      category_id: blankToNull(categoryId),
      manufacturer_id: blankToNull(manufacturerId),
    };
    setSaving(true);
    try {
      if (machine) await updateMachine(orgId, machine.id, input);
      else await createMachine(orgId, input);
      onSaved();
    } catch (failure) {
      setError(failureText(failure, 'Failed to save the machine'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={machine ? 'Edit Machine' : 'Add Machine'} onClose={onClose}>
      <Field label="Name">
        <TextInput value={name} onChange={setName} maxLength={200} />
      </Field>
      <div className="grid grid-cols-2 gap-2">
        <Field label="Serial Number">
          <TextInput value={serial} onChange={setSerial} maxLength={100} />
        </Field>
        <Field label="Model Number">
          <TextInput value={model} onChange={setModel} maxLength={100} />
        </Field>
        <FieldGroup label="Category">
          <SelectDropdown
            aria-label="Category"
            value={categoryId}
            placeholder="-- None --"
            options={[none, ...categories.map((one) => ({ value: one.id, label: one.name }))]}
            onChange={setCategoryId}
          />
        </FieldGroup>
        <FieldGroup label="Manufacturer">
          <SelectDropdown
            aria-label="Manufacturer"
            value={manufacturerId}
            placeholder="-- None --"
            options={[none, ...manufacturers.map((one) => ({ value: one.id, label: one.name }))]}
            onChange={setManufacturerId}
          />
        </FieldGroup>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : machine ? 'Save' : 'Add Machine'}
        confirmDisabled={saving}
        onConfirm={() => {
          void save();
        }}
      />
    </DialogFrame>
  );
}
