import { useState } from 'react';
import { failureText } from '../shared/formStyles';
import type { Checked } from './formRules';

interface Options<D, I> {
  /** The draft to start from; a function is called once. */
  initial: D | (() => D);
  /** Turns the draft into what is sent, or names what to fix. */
  check: (draft: D) => Checked<I>;
  /** Sends the checked input to the service. */
  send: (input: I) => Promise<unknown>;
  /** The sentence shown when the service fails without a message of its own. */
  failure: string;
  onSaved: () => void;
}

/**
 * A fleet form's draft and its saving: a refused draft sends nothing and shows why; a failed send
 * shows the service's message and lets the form be sent again.
 */
export function useDraftForm<D, I>({ initial, check, send, failure, onSaved }: Options<D, I>) {
  const [draft, setDraft] = useState<D>(initial);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const set =
    <K extends keyof D>(key: K) =>
    (value: D[K]) => {
      setDraft((previous) => ({ ...previous, [key]: value }));
    };

  const save = async () => {
    const checked = check(draft);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setSaving(true);
    setError(null);
    try {
      await send(checked.input);
      onSaved();
    } catch (caught) {
      setError(failureText(caught, failure));
      setSaving(false);
    }
  };

  return { draft, set, error, saving, save };
}

/** What the form's dialog needs of it. */
export interface DraftForm {
  error: string | null;
  saving: boolean;
  save: () => Promise<void>;
}
