import { useCallback, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { TabBar } from '../../../core/components/TabBar';
import { formatLocalDate, formatLocalDateTime } from '../../shared/format';
import { posApi } from '../api';
import { ListTable } from '../ListTable';
import { useLoadedList } from '../../shared/useLoadedList';
import type { Discrepancy } from '../types';
import { failureText } from '../../shared/formStyles';
import { ErrorLine } from '../../shared/ErrorLine';

const signed = (value: number) => (value > 0 ? `+${String(value)}` : String(value));

/** Differences found when transfers were accepted, until someone resolves them. */
export function Discrepancies({ orgId }: { orgId: string }) {
  const [view, setView] = useState<'unresolved' | 'all'>('unresolved');
  const load = useCallback(
    () => posApi.listDiscrepancies(orgId, view === 'unresolved' ? 'unresolved' : undefined),
    [orgId, view],
  );
  const { list, reload } = useLoadedList(load, 'POS', 'discrepancies');
  const [open, setOpen] = useState<Discrepancy | null>(null);

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex items-center gap-3">
        <h2 className="font-semibold">{`Discrepancies (${String(list?.length ?? 0)})`}</h2>
        <TabBar
          tabs={[
            { key: 'unresolved' as const, label: 'Unresolved' },
            { key: 'all' as const, label: 'All' },
          ]}
          active={view}
          onSelect={setView}
          label="Discrepancies"
          variant="pill"
        />
      </div>
      {list !== null && list.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">
          {view === 'unresolved'
            ? 'No unresolved discrepancies. All transfers match.'
            : 'No discrepancies found.'}
        </p>
      ) : (
        <ListTable
          label="Discrepancies"
          headings={['Date', 'Product', 'Sent', 'Received', 'Difference', 'Reason', 'Status']}
          hidden="Resolve"
        >
          {(list ?? []).map((entry) => (
            <tr key={entry.id} className="border-t">
              <td className="py-1.5">{formatLocalDate(entry.created_at)}</td>
              <td>{entry.product_name}</td>
              <td>{entry.quantity_sent}</td>
              <td>{entry.quantity_received}</td>
              <td className={entry.discrepancy < 0 ? 'text-red-600' : 'text-yellow-600'}>
                {signed(entry.discrepancy)}
              </td>
              <td>{entry.reason ?? '—'}</td>
              <td>{entry.status === 'resolved' ? 'Resolved' : 'Unresolved'}</td>
              <td>
                <button
                  type="button"
                  className="text-xs text-primary"
                  onClick={() => {
                    setOpen(entry);
                  }}
                >
                  Resolve
                </button>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
      {open !== null && (
        <DiscrepancyDialog
          orgId={orgId}
          entry={open}
          onClose={() => {
            setOpen(null);
          }}
          onResolved={() => {
            setOpen(null);
            reload();
          }}
        />
      )}
    </div>
  );
}

function DiscrepancyDialog({
  orgId,
  entry,
  onClose,
  onResolved,
}: {
  orgId: string;
  entry: Discrepancy;
  onClose: () => void;
  onResolved: () => void;
}) {
  const [notes, setNotes] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const transfer = entry.transfer;
  const resolve = () => {
    setBusy(true);
    setError(null);
    posApi
      .resolveDiscrepancy(orgId, entry.transfer_id, entry.id, notes.trim())
      .then(onResolved)
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to resolve'));
      })
      .finally(() => {
        setBusy(false);
      });
  };
  return (
    <DialogFrame title={entry.product_name} onClose={onClose}>
      {transfer && (
        <div className="text-sm">
          <div>{`From: ${transfer.from_location_name ?? '—'}`}</div>
          <div>{`To: ${transfer.to_location_name ?? '—'}`}</div>
          <div>{`Created by: ${transfer.created_by_name ?? '—'}`}</div>
          <div>{`Transfer date: ${formatLocalDateTime(transfer.created_at)}`}</div>
          <div>{`Notes: ${transfer.notes ?? '—'}`}</div>
        </div>
      )}
      <h3 className="font-medium">Quantity Comparison</h3>
      <div className="grid grid-cols-3 gap-2 text-center text-sm">
        <div className="rounded border p-2">{`Sent ${String(entry.quantity_sent)}`}</div>
        <div className="rounded border p-2">{`Received ${String(entry.quantity_received)}`}</div>
        <div
          className={`rounded border p-2 ${entry.discrepancy < 0 ? 'text-red-600' : 'text-yellow-600'}`}
        >
          {signed(entry.discrepancy)}
        </div>
      </div>
      <h3 className="font-medium">Activity</h3>
      <ul className="text-sm">
        {transfer && <li>{`Transfer created — ${formatLocalDateTime(transfer.created_at)}`}</li>}
        <li>{`Discrepancy reported${entry.reason ? `, reason: ${entry.reason}` : ''} — ${formatLocalDateTime(entry.created_at)}`}</li>
        {entry.status === 'resolved' && (
          <li>{`Resolved${entry.resolution_notes ? `: ${entry.resolution_notes}` : ''} — ${formatLocalDateTime(entry.resolved_at)}`}</li>
        )}
      </ul>
      {entry.status === 'unresolved' && (
        <>
          <textarea
            aria-label="Resolution notes"
            placeholder="e.g. damaged in transit, inventory adjusted"
            className="rounded-md border bg-background px-3 py-2 text-sm"
            rows={2}
            value={notes}
            onChange={(event) => {
              setNotes(event.target.value);
            }}
          />
          <ErrorLine error={error} />
          <button
            type="button"
            className="self-end rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
            disabled={busy}
            onClick={resolve}
          >
            Resolve Discrepancy
          </button>
        </>
      )}
    </DialogFrame>
  );
}
