import type { TextareaHTMLAttributes } from 'react';
import { fieldClass } from './formStyles';

// Two more form controls for the module screens, beside formParts' text box.

/** A multi-line text box in the form look that hands its new text to `onChange`. */
export function TextArea({
  onChange,
  ...rest
}: Omit<TextareaHTMLAttributes<HTMLTextAreaElement>, 'className' | 'onChange' | 'value'> & {
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <textarea
      {...rest}
      className={fieldClass}
      onChange={(event) => {
        onChange(event.target.value);
      }}
    />
  );
}

/** A checkbox with its text beside it; the text names it. */
export function CheckboxField({
  label,
  checked,
  onChange,
}: {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  return (
    <label className="flex items-center gap-2 text-sm">
      <input
        type="checkbox"
        checked={checked}
        onChange={(event) => {
          onChange(event.target.checked);
        }}
      />
      {label}
    </label>
  );
}
