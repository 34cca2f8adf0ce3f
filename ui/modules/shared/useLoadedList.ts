import { useCallback, useEffect, useState } from 'react';

const NOTHING: readonly never[] = [];

/**
 * A list a screen loads itself: loaded again whenever `load` changes (make it with `useCallback`
 * over its filters) or `reload` is called. `list` is null until the first answer (`loaded` false);
 * `items` is the list or an empty one. A failed load is logged as "[area] Failed to load what" and keeps what is
 * shown (an empty list at first); an answer that arrives after a newer load began is dropped, so a
 * changed filter is never overwritten by an older answer.
 */
export function useLoadedList<T>(load: () => Promise<T[]>, area: string, what: string) {
  const [list, setList] = useState<T[] | null>(null);
  const [round, setRound] = useState(0);
  useEffect(() => {
    let alive = true;
    load()
      .then((found) => {
        if (alive) setList(found);
      })
      .catch((error: unknown) => {
        console.error(`[${area}] Failed to load ${what}:`, error);
        if (alive) setList((previous) => previous ?? []);
      });
    return () => {
      alive = false;
    };
  }, [load, area, what, round]);
  const reload = useCallback(() => {
    setRound((value) => value + 1);
  }, []);
  const items: readonly T[] = list ?? NOTHING;
  return { list, items, loaded: list !== null, reload };
}
