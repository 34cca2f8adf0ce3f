import { useCallback, useEffect, useState } from 'react';
import { contactsApi } from '../contactsApi';
import { loadContacts, loadDuplicateCount } from '../loading';
import type { DuplicatePair, RecentMerge } from '../types';
import { byScore } from './matching';

export interface Duplicates {
  pairs: DuplicatePair[];
  loading: boolean;
  error: string | null;
  merges: RecentMerge[] | null;
  reloadPairs: () => Promise<void>;
  reloadMerges: () => Promise<void>;
  dropMerge: (mergeId: string) => void;
  /** After a merge, dismiss or undo: the pairs, the recent merges when loaded, the list and badge. */
  afterChange: () => Promise<void>;
}

/** The duplicate pairs (highest score first) and, once asked for, the recent merges. */
export function useDuplicates(): Duplicates {
  const [pairs, setPairs] = useState<DuplicatePair[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [merges, setMerges] = useState<RecentMerge[] | null>(null);

  const reloadPairs = useCallback(async () => {
    try {
      setPairs(byScore(await contactsApi().listDuplicates()));
      setError(null);
    } catch (failure) {
      console.error('Failed to load duplicates:', failure);
      setError('Failed to load duplicates');
    } finally {
      setLoading(false);
    }
  }, []);

  const reloadMerges = useCallback(async () => {
    try {
      setMerges(await contactsApi().listRecentMerges());
    } catch (failure) {
      console.error('Failed to load recent merges:', failure);
      setMerges((held) => held ?? []);
    }
  }, []);

  useEffect(() => {
    let live = true;
    contactsApi()
      .listDuplicates()
      .then(
        (list) => {
          if (live) setPairs(byScore(list));
        },
        (failure: unknown) => {
          console.error('Failed to load duplicates:', failure);
          if (live) setError('Failed to load duplicates');
        },
      )
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const afterChange = useCallback(async () => {
    await Promise.all([
      reloadPairs(),
      merges === null ? Promise.resolve() : reloadMerges(),
      loadDuplicateCount(),
      loadContacts(),
    ]);
  }, [merges, reloadMerges, reloadPairs]);

  const dropMerge = useCallback((mergeId: string) => {
    setMerges((held) => held?.filter((merge) => merge.id !== mergeId) ?? null);
  }, []);

  return { pairs, loading, error, merges, reloadPairs, reloadMerges, dropMerge, afterChange };
}
