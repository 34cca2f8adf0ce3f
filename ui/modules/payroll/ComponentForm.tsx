import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { readAmount } from './amounts';
import { payrollApi } from './api';
import { COMPONENT_TYPES, type SalaryStructure } from './types';
import { useSubmit } from './useSubmit';

interface Props {
  orgId: string;
  structure: SalaryStructure;
  onClose: () => void;
  onAdded: () => void;
}

/** "New Component": an allowance, deduction or bonus, fixed or a percentage of the base. */
export function ComponentForm({ orgId, structure, onClose, onAdded }: Props) {
  const [name, setName] = useState('');
  const [type, setType] = useState<string>('allowance');
  const [amount, setAmount] = useState('');
  const [percentage, setPercentage] = useState(false);
  // A failure is shown, never swallowed: the component was not saved.
  const { busy, failure, setFailure, submit } = useSubmit('Failed to save the component', onAdded);

  const save = async () => {
    const read = readAmount(amount, 'Amount', {
      whole: !percentage && structure.currency === 'TZS',
    });
    if (read.error !== undefined) {
      setFailure(read.error);
      return;
    }
    if (percentage && read.value > 100) {
      setFailure('A percentage cannot be more than 100.');
      return;
    }
    await submit(() =>
      payrollApi.addComponent(orgId, structure.id, {
        name: name.trim(),
        component_type: type,
        amount: read.value,
        is_percentage: percentage,
      }),
    );
  };

  return (
    <DialogFrame title="New Component" onClose={onClose}>
      <Field label="Component name">
        <TextInput value={name} placeholder="Component name" onChange={setName} />
      </Field>
      <FieldGroup label="Type">
        <SelectDropdown
          value={type}
          onChange={setType}
          options={COMPONENT_TYPES.map((value) => ({
            value,
            label: value.charAt(0).toUpperCase() + value.slice(1),
          }))}
          aria-label="Type"
        />
      </FieldGroup>
      <Field label="Amount">
        <TextInput inputMode="decimal" value={amount} placeholder="Amount" onChange={setAmount} />
      </Field>
      <label className="flex items-center gap-2 text-sm">
        <input
          type="checkbox"
          checked={percentage}
          onChange={() => {
            setPercentage(!percentage);
          }}
        />
        Percentage (%)
      </label>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel="Save Component"
        confirmDisabled={busy || name.trim() === '' || amount.trim() === ''}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
