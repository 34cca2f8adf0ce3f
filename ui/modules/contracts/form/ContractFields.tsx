import { DatePicker } from '../../../core/components/DatePicker';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { fieldClass, primaryButton } from '../../shared/formStyles';
import { CURRENCY_OPTIONS, RENEWAL_TYPES, type ContractForm } from '../rules';
import type { Category } from '../types';

interface Props {
  form: ContractForm;
  onChange: (form: ContractForm) => void;
  categories: readonly Category[];
}

/** The contract's editable fields, for the new-contract form and the details form alike. */
export function ContractFields({ form, onChange, categories }: Props) {
  const set = (key: keyof ContractForm) => (value: string) => {
    onChange({ ...form, [key]: value });
  };
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <Field label="Title *" className="sm:col-span-2">
        <TextInput value={form.title} onChange={set('title')} maxLength={300} />
      </Field>
      <FieldGroup label="Category">
        <SelectDropdown
          value={form.category_id}
          onChange={set('category_id')}
          placeholder="No category"
          options={[
            { value: '', label: 'No category' },
            ...categories.map((one) => ({ value: one.id, label: one.name })),
          ]}
        />
      </FieldGroup>
      <Field label="Reference Number">
        <TextInput
          value={form.reference_number}
          onChange={set('reference_number')}
          maxLength={100}
        />
      </Field>
      <Field label="Description" className="sm:col-span-2">
        <textarea
          className={fieldClass}
          rows={3}
          value={form.description}
          onChange={(event) => {
            set('description')(event.target.value);
          }}
        />
      </Field>
      <FieldGroup label="Effective Date">
        <DatePicker clearable value={form.effective_date} onChange={set('effective_date')} />
      </FieldGroup>
      <FieldGroup label="Expiry Date">
        <DatePicker
          clearable
          value={form.expiry_date}
          onChange={set('expiry_date')}
          {...(form.effective_date === '' ? {} : { minDate: form.effective_date })}
        />
      </FieldGroup>
      <Field label="Value">
        <TextInput
          value={form.value}
          onChange={set('value')}
          inputMode="decimal"
          placeholder="0.00"
        />
      </Field>
      <FieldGroup label="Currency">
        <SelectDropdown
          value={form.currency}
          onChange={set('currency')}
          options={CURRENCY_OPTIONS}
        />
      </FieldGroup>
      <FieldGroup label="Renewal Type">
        <SelectDropdown
          value={form.renewal_type}
          onChange={set('renewal_type')}
          options={RENEWAL_TYPES.map((type) => ({ value: type, label: type }))}
        />
      </FieldGroup>
      {form.renewal_type !== 'NONE' && (
        <>
          <Field label="Renewal Period (months)">
            <TextInput
              value={form.renewal_period_months}
              onChange={set('renewal_period_months')}
              inputMode="numeric"
            />
          </Field>
          <Field label="Renewal Notice (days)">
            <TextInput
              value={form.renewal_notice_days}
              onChange={set('renewal_notice_days')}
              inputMode="numeric"
            />
          </Field>
        </>
      )}
    </div>
  );
}

/** The form's send button, off while it sends or while the contract has no title. */
export function ContractSubmit(props: {
  form: ContractForm;
  busy: boolean;
  label: string;
  busyLabel: string;
  onSubmit: () => void;
}) {
  return (
    <div className="flex justify-end">
      <button
        type="button"
        className={primaryButton}
        disabled={props.busy || props.form.title.trim() === ''}
        onClick={props.onSubmit}
      >
        {props.busy ? props.busyLabel : props.label}
      </button>
    </div>
  );
}
