import { useCallback, useEffect, useRef, useState } from 'react';

/**
 * A list the tab fetches itself: fetched again whenever `fetch` changes and whenever `load` is
 * called. A failed load is logged and keeps what is shown (an empty list at first); an answer that
 * arrives after a newer load was started is dropped, so a changed filter is never overwritten.
 */
export function useFetchedList<T>(fetch: () => Promise<T[]>, what: string) {
  const [list, setList] = useState<T[] | null>(null);
  const latest = useRef(0);
  const load = useCallback(() => {
    const call = ++latest.current;
    fetch()
      .then((fetched) => {
        if (call === latest.current) setList(fetched);
      })
      .catch((error: unknown) => {
        console.error(`[Fleet] Failed to load ${what}:`, error);
        if (call === latest.current) setList((previous) => previous ?? []);
      });
  }, [fetch, what]);
  useEffect(load, [load]);
  return [list, load] as const;
}
