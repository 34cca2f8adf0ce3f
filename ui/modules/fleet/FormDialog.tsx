import type { ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import type { DraftForm } from './useDraftForm';

interface Props {
  title: string;
  /** A line under the title saying what the form is for. */
  subtitle?: string;
  form: DraftForm;
  /** The confirm button's text, and its text while the form is being sent. */
  confirm: { label: string; busy: string };
  onClose: () => void;
  children: ReactNode;
}

/** A fleet form in its dialog, with the error line and Cancel / confirm at its foot. */
export function FormDialog({ title, subtitle, form, confirm, onClose, children }: Props) {
  return (
    <DialogFrame title={title} onClose={onClose}>
      {subtitle !== undefined && <p className="-mt-2 text-sm text-muted-foreground">{subtitle}</p>}
      {children}
      <FormActions
        error={form.error}
        onCancel={onClose}
        confirmLabel={form.saving ? confirm.busy : confirm.label}
        confirmDisabled={form.saving}
        onConfirm={() => void form.save()}
      />
    </DialogFrame>
  );
}
