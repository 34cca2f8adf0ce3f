import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup } from '../shared/formParts';
import { fieldClass } from '../shared/formStyles';
import { frequencyLabel } from './amounts';
import { FREQUENCIES } from './types';

// Fields more than one payroll form asks for.

interface FieldProps {
  value: string;
  onChange: (value: string) => void;
}

/** "Frequency *": how often the pay is made. */
export function FrequencyField({ value, onChange }: FieldProps) {
  return (
    <FieldGroup label="Frequency *">
      <SelectDropdown
        value={value}
        onChange={onChange}
        options={FREQUENCIES.map((one) => ({ value: one, label: frequencyLabel(one) }))}
        aria-label="Frequency"
      />
    </FieldGroup>
  );
}

/** "Currency", one of `currencies`. */
export function CurrencyField({
  value,
  onChange,
  currencies,
}: FieldProps & { currencies: readonly string[] }) {
  return (
    <FieldGroup label="Currency">
      <SelectDropdown
        value={value}
        onChange={onChange}
        options={currencies.map((one) => ({ value: one, label: one }))}
        aria-label="Currency"
      />
    </FieldGroup>
  );
}

/** "Notes", free text over several lines. */
export function NotesField({ value, onChange }: FieldProps) {
  return (
    <Field label="Notes">
      <textarea
        className={fieldClass}
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
    </Field>
  );
}
