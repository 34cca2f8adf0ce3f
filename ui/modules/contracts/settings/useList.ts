import { useCallback, useEffect, useState } from 'react';

/** A list loaded from the service, kept on failure; `reload` loads it again. */
export function useList<T>(load: () => Promise<T[]>, what: string) {
  const [items, setItems] = useState<T[]>([]);
  const [loaded, setLoaded] = useState(false);
  const reload = useCallback(() => {
    load()
      .then((list) => {
        setItems(list);
      })
      .catch((error: unknown) => {
        console.error(`[Contracts] Failed to load ${what}:`, error);
      })
      .finally(() => {
        setLoaded(true);
      });
  }, [load, what]);
  useEffect(() => {
    reload();
  }, [reload]);
  return { items, loaded, reload };
}
