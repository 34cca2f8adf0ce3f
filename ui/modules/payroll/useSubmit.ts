import { useState } from 'react';
import { failureText } from '../shared/formStyles';

/**
 * A form's sending: busy while it runs, `onDone` on success, else the service's message (or
 * `fallback`) as the form's failure.
 */
export function useSubmit(fallback: string, onDone: () => void) {
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const submit = async (send: () => Promise<unknown>) => {
    setBusy(true);
    setFailure(null);
    try {
      await send();
      onDone();
    } catch (error) {
      setFailure(failureText(error, fallback));
    } finally {
      setBusy(false);
    }
  };
  return { busy, failure, setFailure, submit };
}
