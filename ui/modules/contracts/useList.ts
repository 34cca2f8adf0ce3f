import { useCallback, useEffect, useState } from 'react';

/**
 * A list loaded from the service when `load` changes, kept on failure (which is logged);
 * `reload` loads it again. An answer that arrives after a newer load began is dropped.
 */
export function useList<T>(load: () => Promise<T[]>, what: string) {
  const [items, setItems] = useState<T[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [generation, setGeneration] = useState(0);
  useEffect(() => {
    let alive = true;
    load()
      .then((list) => {
        if (alive) setItems(list);
      })
      .catch((error: unknown) => {
        console.error(`[Contracts] Failed to load ${what}:`, error);
      })
      .finally(() => {
        if (alive) setLoaded(true);
      });
    return () => {
      alive = false;
    };
  }, [load, what, generation]);
  const reload = useCallback(() => {
    setGeneration((n) => n + 1);
  }, []);
  return { items, loaded, reload };
}
