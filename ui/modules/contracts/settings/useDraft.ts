import { useState } from 'react';

/**
 * A setting being added (`id` null) or edited in a dialog, with the dialog's error. `send` writes
 * it (given its id, null when new), then closes the dialog and calls `onSaved`; a refusal stays
 * in the dialog as its error.
 */
export function useDraft<D extends { id: string | null }>(onSaved: () => void) {
  const [draft, setDraft] = useState<D | null>(null);
  const [error, setError] = useState<string | null>(null);
  const open = (next: D) => {
    setDraft(next);
    setError(null);
  };
  const close = () => {
    setDraft(null);
  };
  const send = async (write: (id: string | null) => Promise<unknown>) => {
    if (draft === null) return;
    try {
      await write(draft.id);
      setDraft(null);
      onSaved();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'Failed to save');
    }
  };
  return { draft, setDraft, error, setError, open, close, send };
}
