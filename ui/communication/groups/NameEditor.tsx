import { Check, LoaderCircle, Pencil, X } from 'lucide-react';
import { useState } from 'react';
import { FormError, inputClass } from '../../core/auth/formParts';

interface Props {
  /** The name shown. */
  shown: string;
  /** What the field starts with (the stored name, which may be empty). */
  stored: string;
  /** Whether the user may rename; otherwise only the name shows. */
  editable: boolean;
  /** Saves a trimmed, non-empty name; answers null on success, else the text to show. */
  onSave: (name: string) => Promise<string | null>;
}

const iconButton =
  'flex h-8 w-8 shrink-0 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground disabled:opacity-50';

/** A title that managers turn into a field: Enter or the tick saves, Escape or the cross cancels. */
export function NameEditor({ shown, stored, editable, onSave }: Props) {
  const [draft, setDraft] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const cancel = () => {
    setDraft(null);
    setError(null);
  };

  const save = async () => {
    const name = draft?.trim() ?? '';
    if (name === '' || saving) return;
    if (name === stored) {
      cancel();
      return;
    }
    setSaving(true);
    setError(null);
    const failure = await onSave(name);
    setSaving(false);
    if (failure === null) setDraft(null);
    else setError(failure);
  };

  if (draft === null) {
    return (
      <div className="flex max-w-full items-center justify-center gap-1">
        <h3 className="truncate text-xl font-semibold">{shown}</h3>
        {editable && (
          <button
            type="button"
            title="Edit name"
            aria-label="Edit name"
            onClick={() => {
              setDraft(stored || shown);
            }}
            className={iconButton}
          >
            <Pencil aria-hidden="true" className="h-4 w-4" />
          </button>
        )}
      </div>
    );
  }

  return (
    <div className="flex w-full flex-col gap-2">
      <div className="flex items-center gap-1">
        <input
          value={draft}
          autoFocus
          aria-label="Group name"
          maxLength={100}
          disabled={saving}
          onChange={(event) => {
            setDraft(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              void save();
            } else if (event.key === 'Escape') {
              event.preventDefault();
              event.stopPropagation();
              cancel();
            }
          }}
          className={`${inputClass} text-center font-medium`}
        />
        <button
          type="button"
          title="Save name"
          aria-label="Save name"
          disabled={saving || draft.trim() === ''}
          onClick={() => void save()}
          className={`${iconButton} text-primary hover:text-primary`}
        >
          {saving ? (
            <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
          ) : (
            <Check aria-hidden="true" className="h-4 w-4" />
          )}
        </button>
        <button
          type="button"
          title="Cancel"
          aria-label="Cancel"
          disabled={saving}
          onClick={cancel}
          className={iconButton}
        >
          <X aria-hidden="true" className="h-4 w-4" />
        </button>
      </div>
      <FormError>{error}</FormError>
    </div>
  );
}
