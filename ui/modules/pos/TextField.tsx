import type { InputHTMLAttributes } from 'react';
import { Field } from '../shared/formParts';

/** A text box in the till's form look under its label; hands its new text to `onChange`. */
export function TextField({
  label,
  onChange,
  ...rest
}: Omit<InputHTMLAttributes<HTMLInputElement>, 'className' | 'onChange' | 'value'> & {
  label: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <Field label={label} className="font-medium">
      <input
        {...rest}
        className="rounded-md border bg-background px-3 py-2"
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
    </Field>
  );
}
