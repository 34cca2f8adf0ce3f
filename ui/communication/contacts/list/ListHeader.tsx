import { Copy, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { plural } from '../duplicates/matching';
import { syncGoogleContacts } from '../loading';
import { contactsScreen, openDuplicates } from '../screenState';

/** "Contacts", the entry count, the Sync button and the duplicates badge. */
export function ListHeader({ shown }: { shown: number }) {
  const syncedTotal = useStoreValue(contactsScreen, (state) => state.syncedTotal);
  const duplicateCount = useStoreValue(contactsScreen, (state) => state.duplicateCount);
  const [syncing, setSyncing] = useState(false);
  const tooltip =
    syncedTotal === null ? 'Sync Google Contacts' : `${String(syncedTotal)} contacts synced`;

  const sync = async () => {
    if (syncing) return;
    setSyncing(true);
    try {
      await syncGoogleContacts();
    } catch (error) {
      console.error('Failed to sync Google contacts:', error);
    } finally {
      setSyncing(false);
    }
  };

  return (
    <div className="flex items-center justify-between gap-2">
      <div className="min-w-0">
        <h2 className="text-lg font-semibold leading-tight">Contacts</h2>
        <p className="text-xs text-muted-foreground" data-testid="contact-count">
          {plural(shown, 'contact')}
        </p>
      </div>
      <div className="flex shrink-0 items-center gap-1.5">
        {duplicateCount > 0 ? (
          <button
            type="button"
            onClick={() => {
              openDuplicates(true);
            }}
            title="Review possible duplicates"
            className="inline-flex items-center gap-1 rounded-full bg-amber-500/15 px-2 py-1 text-xs font-medium text-amber-700 hover:bg-amber-500/25 dark:text-amber-300"
          >
            <Copy className="h-3 w-3" aria-hidden />
            Duplicates
            <span className="rounded-full bg-amber-500 px-1.5 text-[10px] font-semibold text-white">
              {duplicateCount}
            </span>
          </button>
        ) : (
          // Without pairs there is no badge; this still reaches the panel and its Scan Now.
          <button
            type="button"
            title="Find duplicates"
            aria-label="Find duplicates"
            onClick={() => {
              openDuplicates(true);
            }}
            className="rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground"
          >
            <Copy className="h-3.5 w-3.5" aria-hidden />
          </button>
        )}
        <button
          type="button"
          title={tooltip}
          aria-label={tooltip}
          disabled={syncing}
          onClick={() => {
            void sync();
          }}
          className="inline-flex items-center gap-1.5 rounded-md border px-2.5 py-1.5 text-xs font-medium hover:bg-muted disabled:opacity-60"
        >
          <RefreshCw className={`h-3.5 w-3.5 ${syncing ? 'animate-spin' : ''}`} aria-hidden />
          Sync
        </button>
      </div>
    </div>
  );
}
