import { useState } from 'react';
import { contactsApi } from '../contactsApi';
import type { RecentMerge } from '../types';

const shortDate = (iso: string | undefined): string => {
  const date = new Date(iso ?? '');
  return Number.isNaN(date.getTime())
    ? ''
    : date.toLocaleDateString(undefined, { month: 'short', day: 'numeric', year: 'numeric' });
};

interface Props {
  merges: RecentMerge[] | null;
  onUndone: (mergeId: string) => Promise<void>;
}

/** The merges that can still be undone. */
export function RecentMerges({ merges, onUndone }: Props) {
  const [undoing, setUndoing] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const undo = async (merge: RecentMerge) => {
    setUndoing(merge.id);
    setError(null);
    try {
      await contactsApi().undoMerge(merge.id);
      await onUndone(merge.id);
    } catch (failure) {
      console.error('Failed to undo merge:', failure);
      setError('Failed to undo merge');
    } finally {
      setUndoing(null);
    }
  };

  if (merges === null) return null;
  return (
    <section
      aria-label="Recently Merged"
      className="flex flex-col gap-2 rounded-lg border bg-muted/30 p-3"
    >
      {error !== null ? (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      ) : null}
      {merges.length === 0 ? (
        <div className="py-4 text-center">
          <p className="text-sm font-medium">No recent merges</p>
          <p className="text-xs text-muted-foreground">Merged contacts will appear here</p>
        </div>
      ) : (
        <ul className="flex flex-col divide-y">
          {merges.map((merge) => {
            const date = shortDate(merge.merged_at);
            return (
              <li
                key={merge.id}
                data-testid="recent-merge"
                className="flex items-center gap-3 py-2"
              >
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm font-medium">{merge.primary_name || 'Unknown'}</p>
                  <p className="truncate text-xs text-muted-foreground">
                    {`Merged with ${merge.secondary_name || 'Unknown'}${date === '' ? '' : ` · ${date}`}`}
                  </p>
                </div>
                <button
                  type="button"
                  disabled={undoing !== null}
                  onClick={() => void undo(merge)}
                  className="rounded-md border px-3 py-1 text-xs font-medium hover:bg-muted disabled:opacity-50"
                >
                  {undoing === merge.id ? 'Undoing…' : 'Undo'}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
