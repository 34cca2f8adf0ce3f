import { useState } from 'react';
import { failureText } from '../shared/formStyles';

/**
 * Changes to a list shown on screen: `run` makes the change, reloads the list when it went
 * through and resolves whether it did; a refusal is kept in `error` to show.
 */
export function useChange(fallback = 'The change was not saved') {
  const [error, setError] = useState<string | null>(null);
  const run = async (
    change: () => Promise<unknown>,
    reload: () => unknown,
    failed = fallback,
  ): Promise<boolean> => {
    setError(null);
    try {
      await change();
      await reload();
      return true;
    } catch (failure) {
      setError(failureText(failure, failed));
      return false;
    }
  };
  return { error, setError, run };
}
