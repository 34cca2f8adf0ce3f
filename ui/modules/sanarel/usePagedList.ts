import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../shared/formStyles';
import { DEFAULT_PAGE_SIZE } from '../shared/paging';
import type { Paged } from './types';

export interface PagedList<T> {
  rows: T[];
  total: number;
  page: number;
  setPage: (page: number) => void;
  loading: boolean;
  error: string | null;
  reload: () => void;
}

/**
 * Loads page `page` of a list whenever the page or the `key` (the filters) changes; a filter
 * change goes back to page 1.
 */
export function usePagedList<T>(
  load: (page: number, perPage: number) => Promise<Paged<T>>,
  key: string,
): PagedList<T> {
  const [state, setState] = useState<{ key: string; page: number }>({ key, page: 1 });
  const page = state.key === key ? state.page : 1;
  const [answer, setAnswer] = useState<Paged<T>>({ data: [], total: 0 });
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  const loaderRef = useRef(load);
  useEffect(() => {
    loaderRef.current = load;
  });

  useEffect(() => {
    let live = true;
    loaderRef
      .current(page, DEFAULT_PAGE_SIZE)
      .then((next) => {
        if (!live) return;
        setAnswer(next);
        setError(null);
      })
      .catch((failure: unknown) => {
        if (live) setError(failureText(failure, 'Failed to load'));
      })
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [key, page, generation]);

  return {
    rows: answer.data,
    total: answer.total,
    page,
    setPage: (next) => {
      setLoading(true);
      setState({ key, page: next });
    },
    loading,
    error,
    reload: useCallback(() => {
      setGeneration((n) => n + 1);
    }, []),
  };
}
