import { useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { Field, FieldGroup } from '../shared/formParts';
import { fieldClass } from '../shared/formStyles';
import { readAmount } from './amounts';
import { payrollApi } from './api';
import { CurrencyField, FrequencyField } from './formFields';
import { CURRENCIES } from './types';
import { useSubmit } from './useSubmit';

interface Props {
  orgId: string;
  onClose: () => void;
  onCreated: () => void;
}

/** "New Salary Structure". */
export function StructureForm({ orgId, onClose, onCreated }: Props) {
  const [employeeId, setEmployeeId] = useState('');
  const [employeeName, setEmployeeName] = useState('');
  const [base, setBase] = useState('');
  const [currency, setCurrency] = useState('TZS');
  const [frequency, setFrequency] = useState('monthly');
  const [effective, setEffective] = useState('');
  const [bank, setBank] = useState('');
  const [account, setAccount] = useState('');
  const { busy, failure, setFailure, submit } = useSubmit(
    'Failed to create salary structure',
    onCreated,
  );
  const optional = (key: string, value: string) =>
    value.trim() === '' ? {} : { [key]: value.trim() };

  const save = async () => {
    const salary = readAmount(base, 'Base salary', { whole: currency === 'TZS' });
    if (salary.error !== undefined) {
      setFailure(salary.error);
      return;
    }
    await submit(() =>
      payrollApi.createStructure(orgId, {
        employee_id: employeeId.trim(),
        base_salary: salary.value,
        currency,
        frequency,
        ...optional('employee_name', employeeName),
        ...optional('bank_name', bank),
        ...optional('bank_account', account),
        ...optional('effective_date', effective),
      }),
    );
  };

  const text = (
    label: string,
    value: string,
    set: (value: string) => void,
    placeholder?: string,
  ) => (
    <Field label={label}>
      <input
        className={fieldClass}
        value={value}
        placeholder={placeholder}
        onChange={(event) => {
          set(event.target.value);
        }}
      />
    </Field>
  );

  return (
    <DialogFrame title="New Salary Structure" onClose={onClose}>
      <div className="grid grid-cols-2 gap-2">
        {text('Employee ID *', employeeId, setEmployeeId, 'EMP-001')}
        {text('Employee Name', employeeName, setEmployeeName)}
        {text('Base Salary *', base, setBase, '1,500,000')}
        <CurrencyField value={currency} onChange={setCurrency} currencies={CURRENCIES} />
        <FrequencyField value={frequency} onChange={setFrequency} />
        <FieldGroup label="Effective Date">
          <DatePicker value={effective} onChange={setEffective} />
        </FieldGroup>
        {text('Bank Name', bank, setBank)}
        {text('Bank Account', account, setAccount)}
      </div>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel="Create Structure"
        confirmDisabled={busy || employeeId.trim() === '' || base.trim() === ''}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
