import { Check, X } from 'lucide-react';
import { fieldClass, smallButton } from '../shared/formStyles';

/** The text box of a name being changed in place, with its "Save name" and "Cancel" buttons. */
export function RenameField({
  label,
  value,
  maxLength,
  onChange,
  onSave,
  onCancel,
}: {
  /** The box's accessible name. */
  label: string;
  value: string;
  maxLength: number;
  onChange: (value: string) => void;
  onSave: () => void;
  onCancel: () => void;
}) {
  return (
    <>
      <input
        className={fieldClass}
        aria-label={label}
        maxLength={maxLength}
        value={value}
        onChange={(event) => {
          onChange(event.target.value);
        }}
      />
      <button type="button" className={smallButton} aria-label="Save name" onClick={onSave}>
        <Check className="h-3 w-3" aria-hidden />
      </button>
      <button type="button" className={smallButton} aria-label="Cancel" onClick={onCancel}>
        <X className="h-3 w-3" aria-hidden />
      </button>
    </>
  );
}
