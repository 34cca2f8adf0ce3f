import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { formatLocalDateTime } from '../../shared/format';
import { posApi } from '../api';
import { FactList } from '../FactList';
import type { Transfer, TransferItem } from '../types';

interface Props {
  orgId: string;
  transfer: Transfer;
  place: (id: string) => string;
  onClose: () => void;
  onAccept: (transfer: Transfer) => void;
  onCancel: (transfer: Transfer) => void;
}

/** "Transfer Details": where from and to, when, and its items. */
export function TransferDetail({ orgId, transfer, place, onClose, onAccept, onCancel }: Props) {
  const [items, setItems] = useState<TransferItem[] | null>(null);
  useEffect(() => {
    posApi
      .getTransfer(orgId, transfer.id)
      .then((answer) => {
        setItems(answer.items);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load transfer:', error);
        setItems([]);
      });
  }, [orgId, transfer.id]);
  const facts: [string, string][] = [
    ['From', place(transfer.from_location_id)],
    ['To', place(transfer.to_location_id)],
    ['Created', formatLocalDateTime(transfer.created_at)],
    ['Completed', transfer.completed_at ? formatLocalDateTime(transfer.completed_at) : '—'],
    ['Total items', String((items ?? []).reduce((sum, item) => sum + item.quantity, 0))],
    ['Notes', transfer.notes || '—'],
  ];
  return (
    <DialogFrame title="Transfer Details" onClose={onClose}>
      <FactList facts={facts} />
      <h3 className="font-medium">Transfer Items</h3>
      <table className="w-full text-sm">
        <tbody>
          {(items ?? []).map((item) => (
            <tr key={item.id} className="border-t">
              <td className="py-1">{item.product_name ?? item.product_id}</td>
              <td className="text-right">{item.quantity}</td>
            </tr>
          ))}
        </tbody>
      </table>
      {transfer.status === 'pending' && (
        <div className="flex justify-end gap-2">
          <button
            type="button"
            className="rounded-md border px-3 py-2 text-sm text-destructive"
            onClick={() => {
              onCancel(transfer);
            }}
          >
            Cancel Transfer
          </button>
          <button
            type="button"
            className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground"
            onClick={() => {
              onAccept(transfer);
            }}
          >
            Accept Transfer
          </button>
        </div>
      )}
    </DialogFrame>
  );
}
