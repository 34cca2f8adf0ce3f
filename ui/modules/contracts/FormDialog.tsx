import type { ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';

interface Props {
  title: string;
  /** The panel's widest, as a Tailwind class; the dialog's own default unless given. */
  width?: string;
  /** The form's or the service's refusal, shown above the buttons. */
  error: string | null;
  /** Closes the dialog: its close button, Escape and "Cancel". */
  onClose: () => void;
  confirmLabel: string;
  confirmDisabled: boolean;
  onConfirm: () => void;
  children: ReactNode;
}

/** A dialog holding a form: its fields, then the error line and Cancel / confirm. */
export function FormDialog({ title, width, error, onClose, children, ...confirm }: Props) {
  return (
    <DialogFrame title={title} width={width} onClose={onClose}>
      <div className="flex flex-col gap-3 text-sm">
        {children}
        <FormActions error={error} onCancel={onClose} {...confirm} />
      </div>
    </DialogFrame>
  );
}
