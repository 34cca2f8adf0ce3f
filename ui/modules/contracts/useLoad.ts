import { useCallback, useEffect, useState } from 'react';

/**
 * What `load` answers, loaded when `load` changes and on `reload`. A failure becomes `error` (its
 * message, else `fallback`) and keeps what was shown; an answer that arrives after a newer load
 * began is dropped.
 */
export function useLoad<T>(load: () => Promise<T>, fallback: string) {
  const [data, setData] = useState<T | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  useEffect(() => {
    let alive = true;
    load()
      .then((loaded) => {
        if (!alive) return;
        setData(loaded);
        setError(null);
      })
      .catch((failure: unknown) => {
        if (!alive) return;
        setError(failure instanceof Error && failure.message !== '' ? failure.message : fallback);
      });
    return () => {
      alive = false;
    };
  }, [load, fallback, generation]);
  const reload = useCallback(() => {
    setGeneration((n) => n + 1);
  }, []);
  return { data, error, setError, reload };
}
