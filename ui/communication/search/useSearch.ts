import { useCallback, useEffect, useRef, useState } from 'react';
import {
  searchQuery,
  type CollectionResult,
  type SearchAnswer,
  type SearchRequest,
  type SearchRewrite,
} from './searchApi';

export const SEARCH_PAGE_SIZE = 50;
const MIN_QUERY_LENGTH = 2;

export type SearchFunction = (request: SearchRequest) => Promise<SearchAnswer>;

export interface SearchState {
  /** "idle" before any search (or after clearing), "searching" while a query runs. */
  status: 'idle' | 'searching' | 'done';
  /** The text of the last search run. */
  query: string;
  results: CollectionResult[];
  rewritten: SearchRewrite | null;
}

const IDLE: SearchState = { status: 'idle', query: '', results: [], rewritten: null };

/**
 * The search screen's query: runs one search at a time for the organisation; an answer to an
 * older search (or one from before a clear) is dropped, and results belong to the organisation
 * they were found in, so another organisation starts with none.
 */
export function useSearch(orgId: string | null, search: SearchFunction = searchQuery) {
  const [held, setHeld] = useState<{ orgId: string | null; state: SearchState }>({
    orgId,
    state: IDLE,
  });
  const turn = useRef(0);

  useEffect(
    () => () => {
      turn.current += 1;
    },
    [],
  );

  const clear = useCallback(() => {
    turn.current += 1;
    setHeld({ orgId, state: IDLE });
  }, [orgId]);

  const run = useCallback(
    (typed: string) => {
      const q = typed.trim();
      if (orgId === null || Array.from(q).length < MIN_QUERY_LENGTH) {
        clear();
        return;
      }
      const mine = ++turn.current;
      const show = (state: SearchState) => {
        if (mine === turn.current) setHeld({ orgId, state });
      };
      show({ status: 'searching', query: q, results: [], rewritten: null });
      search({ q, org_id: orgId, per_page: SEARCH_PAGE_SIZE, vector_query: q }).then(
        (answer) => {
          show({ status: 'done', query: q, results: answer.results, rewritten: answer.rewritten });
        },
        (error: unknown) => {
          console.error('[Search] query failed:', error);
          show({ status: 'done', query: q, results: [], rewritten: null });
        },
      );
    },
    [orgId, search, clear],
  );

  return { state: held.orgId === orgId ? held.state : IDLE, run, clear };
}
