import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { posApi } from '../api';
import { useCloseAfter } from '../hooks';
import { readQuantity } from '../inputs';
import { differenceBanner, receivedDifference, type Entry } from './transferRules';
import type { Transfer } from '../types';
import { failureText } from '../../shared/formStyles';

interface Props {
  orgId: string;
  transfer: Transfer;
  onClose: () => void;
  onAccepted: () => void;
}

/** "Accept Transfer": what actually arrived of each item, with a reason where it differs. */
export function AcceptTransferDialog({ orgId, transfer, onClose, onAccepted }: Props) {
  const [entries, setEntries] = useState<Entry[] | null>(null);
  const [notes, setNotes] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [done, setDone] = useState(false);

  useEffect(() => {
    posApi
      .getTransfer(orgId, transfer.id)
      .then(({ items }) => {
        setEntries(items.map((item) => ({ item, received: String(item.quantity), reason: '' })));
      })
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to load transfer'));
      });
  }, [orgId, transfer.id]);

  useCloseAfter(done, 1000, onClose);

  const differing = (entries ?? []).filter((entry) => receivedDifference(entry) !== 0);
  const set = (id: string, patch: Partial<Entry>) => {
    setEntries((list) =>
      (list ?? []).map((entry) => (entry.item.id === id ? { ...entry, ...patch } : entry)),
    );
  };

  const save = () => {
    if (entries === null) return;
    const items = [];
    for (const [index, entry] of entries.entries()) {
      const read = readQuantity(entry.received, 'Received quantity', {
        zeroAllowed: true,
        fractional: true,
      });
      if (read.error !== undefined) {
        setError(`${read.error} for item ${String(index + 1)}`);
        return;
      }
      items.push({
        transfer_item_id: entry.item.id,
        quantity_received: read.value,
        ...(entry.reason.trim() !== '' ? { reason: entry.reason.trim() } : {}),
      });
    }
    setBusy(true);
    setError(null);
    posApi
      .acceptTransfer(orgId, transfer.id, {
        items,
        ...(notes.trim() !== '' ? { notes: notes.trim() } : {}),
      })
      .then(() => {
        setDone(true);
        onAccepted();
      })
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to accept transfer'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <DialogFrame title="Accept Transfer" onClose={onClose}>
      {differing.length > 0 && (
        <p
          role="status"
          className="rounded-md border border-yellow-500 bg-yellow-500/10 p-2 text-sm"
        >
          {differenceBanner(differing.length)}
        </p>
      )}
      <div className="flex max-h-[50vh] flex-col gap-2 overflow-auto">
        {(entries ?? []).map((entry) => {
          const difference = receivedDifference(entry);
          return (
            <div
              key={entry.item.id}
              className="flex flex-col gap-1 rounded-md border p-2 text-sm"
              data-testid="accept-row"
            >
              <div className="flex items-center gap-2">
                <span className="flex-1 font-medium">
                  {entry.item.product_name ?? entry.item.product_id}
                </span>
                <span className="text-muted-foreground">{`Sent: ${String(entry.item.quantity)}`}</span>
                <input
                  aria-label={`Received of ${entry.item.product_name ?? 'item'}`}
                  inputMode="decimal"
                  className="w-20 rounded-md border bg-background px-2 py-1"
                  value={entry.received}
                  onChange={(event) => {
                    set(entry.item.id, { received: event.target.value });
                  }}
                />
                {difference !== null && difference !== 0 && (
                  <span className="w-12 text-right text-red-600">
                    {difference > 0 ? `+${String(difference)}` : String(difference)}
                  </span>
                )}
              </div>
              {difference !== 0 && (
                <input
                  aria-label={`Reason for ${entry.item.product_name ?? 'item'}`}
                  placeholder="Reason for the difference"
                  className="rounded-md border bg-background px-2 py-1"
                  value={entry.reason}
                  onChange={(event) => {
                    set(entry.item.id, { reason: event.target.value });
                  }}
                />
              )}
            </div>
          );
        })}
      </div>
      <textarea
        aria-label="Acceptance notes"
        placeholder="Add any notes about this acceptance..."
        className="rounded-md border bg-background px-3 py-2 text-sm"
        rows={2}
        value={notes}
        onChange={(event) => {
          setNotes(event.target.value);
        }}
      />
      {done && (
        <p role="status" className="text-sm text-green-600">
          Transfer accepted successfully.
        </p>
      )}
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={busy ? 'Accepting...' : 'Accept Transfer'}
        confirmDisabled={busy || done || entries === null}
        onConfirm={save}
      />
    </DialogFrame>
  );
}
