import { useCallback, useState } from 'react';
import { formatLocalDateTime } from '../../shared/format';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { posApi } from '../api';
import { ListTable } from '../ListTable';
import { useLoadedList } from '../../shared/useLoadedList';
import type { Transfer } from '../types';
import { AcceptTransferDialog } from './AcceptTransferDialog';
import { NewTransferDialog } from './NewTransferDialog';
import { TransferDetail } from './TransferDetail';
import type { InventoryData } from './useInventoryData';
import { failureText } from '../../shared/formStyles';
import { ErrorLine } from '../../shared/ErrorLine';

const STATUSES = [
  { value: '', label: 'All Statuses' },
  { value: 'pending', label: 'Pending' },
  { value: 'completed', label: 'Completed' },
  { value: 'cancelled', label: 'Cancelled' },
];

const statusLabel = (status: string) => status.charAt(0).toUpperCase() + status.slice(1);

/** Transfers between locations: the list, a new transfer, acceptance and cancelling. */
export function Transfers({ orgId, data }: { orgId: string; data: InventoryData }) {
  const [status, setStatus] = useState('');
  const [creating, setCreating] = useState(false);
  const [viewing, setViewing] = useState<Transfer | null>(null);
  const [accepting, setAccepting] = useState<Transfer | null>(null);
  const [error, setError] = useState<string | null>(null);
  const load = useCallback(
    () =>
      posApi
        .listTransfers(orgId, { limit: 100, status: status || undefined })
        .then(({ transfers }) => transfers),
    [orgId, status],
  );
  const { list, reload } = useLoadedList(load, 'POS', 'transfers');

  const place = (id: string) => data.locations.find((location) => location.id === id)?.name ?? '—';
  const cancel = (transfer: Transfer) => {
    setError(null);
    posApi
      .cancelTransfer(orgId, transfer.id)
      .then(() => {
        setViewing(null);
        reload();
      })
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to cancel transfer'));
      });
  };
  const accept = (transfer: Transfer) => {
    setViewing(null);
    setAccepting(transfer);
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex items-center gap-2">
        <SelectDropdown
          aria-label="Transfer status"
          value={status}
          onChange={setStatus}
          options={STATUSES}
        />
        <button
          type="button"
          className="ml-auto rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground"
          onClick={() => {
            setCreating(true);
          }}
        >
          New Transfer
        </button>
      </div>
      <ErrorLine error={error} />
      {list !== null && list.length === 0 ? (
        <p className="py-6 text-center text-sm text-muted-foreground">
          {status !== ''
            ? 'No transfers match your filter'
            : 'No transfers yet. Create a transfer to move stock between locations.'}
        </p>
      ) : (
        <div className="min-h-0 overflow-auto">
          <ListTable
            label="Transfers"
            headings={['Date', 'From', 'To', 'Items', 'Status', 'Notes']}
            hidden="Actions"
          >
            {(list ?? []).map((transfer) => (
              <tr key={transfer.id} className="border-t">
                <td className="py-1.5">{formatLocalDateTime(transfer.created_at)}</td>
                <td>{place(transfer.from_location_id)}</td>
                <td>{place(transfer.to_location_id)}</td>
                <td>{transfer.item_count ?? '—'}</td>
                <td>{statusLabel(transfer.status)}</td>
                <td>{transfer.notes || '-'}</td>
                <td className="flex gap-2 py-1.5 text-xs">
                  <button
                    type="button"
                    className="text-primary"
                    onClick={() => {
                      setViewing(transfer);
                    }}
                  >
                    View
                  </button>
                  {transfer.status === 'pending' && (
                    <>
                      <button
                        type="button"
                        className="text-primary"
                        onClick={() => {
                          accept(transfer);
                        }}
                      >
                        Accept
                      </button>
                      <button
                        type="button"
                        className="text-destructive"
                        onClick={() => {
                          cancel(transfer);
                        }}
                      >
                        Cancel
                      </button>
                    </>
                  )}
                </td>
              </tr>
            ))}
          </ListTable>
        </div>
      )}
      {creating && (
        <NewTransferDialog
          orgId={orgId}
          data={data}
          onClose={() => {
            setCreating(false);
          }}
          onCreated={() => {
            setCreating(false);
            reload();
          }}
        />
      )}
      {viewing !== null && (
        <TransferDetail
          orgId={orgId}
          transfer={viewing}
          place={place}
          onClose={() => {
            setViewing(null);
          }}
          onAccept={accept}
          onCancel={cancel}
        />
      )}
      {accepting !== null && (
        <AcceptTransferDialog
          orgId={orgId}
          transfer={accepting}
          onClose={() => {
            setAccepting(null);
          }}
          onAccepted={reload}
        />
      )}
    </div>
  );
}
