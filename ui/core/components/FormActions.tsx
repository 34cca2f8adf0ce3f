interface FormActionsProps {
  /** The service's or the form's refusal, shown above the buttons. */
  error: string | null;
  onCancel: () => void;
  confirmLabel: string;
  confirmDisabled: boolean;
  onConfirm: () => void;
}

/** The error line and the Cancel / confirm buttons at the foot of a form. */
export function FormActions(props: FormActionsProps) {
  return (
    <>
      {props.error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {props.error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          className="rounded-md border px-3 py-2 text-sm"
          onClick={props.onCancel}
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={props.confirmDisabled}
          className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
          onClick={props.onConfirm}
        >
          {props.confirmLabel}
        </button>
      </div>
    </>
  );
}
