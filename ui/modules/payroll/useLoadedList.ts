import { useCallback, useEffect, useState } from 'react';

/**
 * A list loaded from the service when `load` changes; null until the first answer. A failure is
 * logged and keeps what was shown (an empty list when nothing was). `reload` loads it again.
 */
export function useLoadedList<T>(load: () => Promise<T[]>, what: string) {
  const [items, setItems] = useState<T[] | null>(null);
  const reload = useCallback(() => {
    load()
      .then(setItems)
      .catch((error: unknown) => {
        console.error(`[Payroll] Failed to load ${what}:`, error);
        setItems((current) => current ?? []);
      });
  }, [load, what]);
  useEffect(reload, [reload]);
  return [items, reload] as const;
}
