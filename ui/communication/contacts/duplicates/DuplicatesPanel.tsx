import { History, LoaderCircle, ScanSearch, X } from 'lucide-react';
import { useState } from 'react';
import { contactsApi } from '../contactsApi';
import { loadContacts, loadDuplicateCount } from '../loading';
import { openDuplicates } from '../screenState';
import type { DuplicatePair } from '../types';
import { MergeDialog } from './MergeDialog';
import { PairRow } from './PairRow';
import { RecentMerges } from './RecentMerges';
import { useDuplicates } from './useDuplicates';

/** Likely duplicate contacts to review, the scan, and the merges that can be undone. */
export function DuplicatesPanel() {
  const duplicates = useDuplicates();
  const [scanning, setScanning] = useState(false);
  const [scanError, setScanError] = useState<string | null>(null);
  const [showMerges, setShowMerges] = useState(false);
  const [reviewing, setReviewing] = useState<DuplicatePair | null>(null);

  const scan = async () => {
    setScanning(true);
    setScanError(null);
    try {
      await contactsApi().scanDuplicates();
      await Promise.all([duplicates.reloadPairs(), loadDuplicateCount()]);
    } catch (error) {
      console.error('Scan failed:', error);
      setScanError('Scan failed');
    } finally {
      setScanning(false);
    }
  };

  const toggleMerges = () => {
    if (!showMerges && duplicates.merges === null) void duplicates.reloadMerges();
    setShowMerges(!showMerges);
  };

  return (
    <div className="flex h-full flex-col overflow-y-auto">
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-4 px-6 py-6">
        <div className="flex flex-wrap items-center gap-2">
          <h2 className="flex-1 text-lg font-semibold">
            Possible Duplicates{' '}
            <span className="text-sm font-normal text-muted-foreground">
              ({duplicates.pairs.length})
            </span>
          </h2>
          <button
            type="button"
            disabled={scanning}
            onClick={() => void scan()}
            className="inline-flex items-center gap-1.5 rounded-md bg-primary px-3 py-1.5 text-xs font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-60"
          >
            {scanning ? (
              <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden />
            ) : (
              <ScanSearch className="h-3.5 w-3.5" aria-hidden />
            )}
            {scanning ? 'Scanning…' : 'Scan Now'}
          </button>
          <button
            type="button"
            aria-pressed={showMerges}
            onClick={toggleMerges}
            className={`inline-flex items-center gap-1.5 rounded-md border px-3 py-1.5 text-xs font-medium hover:bg-muted ${
              showMerges ? 'border-primary text-primary' : ''
            }`}
          >
            <History className="h-3.5 w-3.5" aria-hidden />
            Recently Merged
          </button>
          <button
            type="button"
            title="Close"
            aria-label="Close duplicates"
            onClick={() => {
              openDuplicates(false);
            }}
            className="rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground"
          >
            <X className="h-4 w-4" aria-hidden />
          </button>
        </div>
        {scanError !== null ? (
          <p role="alert" className="text-sm text-destructive">
            {scanError}
          </p>
        ) : null}
        {showMerges ? (
          <RecentMerges
            merges={duplicates.merges}
            onUndone={async (mergeId) => {
              duplicates.dropMerge(mergeId);
              await Promise.all([duplicates.reloadPairs(), loadDuplicateCount(), loadContacts()]);
            }}
          />
        ) : null}
        {duplicates.loading ? (
          <div className="flex justify-center py-12">
            <LoaderCircle className="h-6 w-6 animate-spin text-muted-foreground" aria-hidden />
          </div>
        ) : duplicates.error !== null ? (
          <p role="alert" className="py-10 text-center text-sm text-destructive">
            {duplicates.error}
          </p>
        ) : duplicates.pairs.length === 0 ? (
          <div className="flex flex-col items-center gap-1 rounded-lg border border-dashed px-4 py-12 text-center">
            <p className="text-sm font-medium">No duplicates found</p>
            <p className="text-xs text-muted-foreground">
              Use Scan Now to check for new duplicates
            </p>
          </div>
        ) : (
          <ul className="flex flex-col gap-2">
            {duplicates.pairs.map((pair) => (
              <PairRow
                key={pair.id}
                pair={pair}
                onReview={() => {
                  setReviewing(pair);
                }}
              />
            ))}
          </ul>
        )}
      </div>
      {reviewing !== null ? (
        <MergeDialog
          pair={reviewing}
          onClose={() => {
            setReviewing(null);
          }}
          onDone={async () => {
            setReviewing(null);
            await duplicates.afterChange();
          }}
        />
      ) : null}
    </div>
  );
}
