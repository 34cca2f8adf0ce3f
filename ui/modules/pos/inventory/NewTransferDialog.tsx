import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { posApi } from '../api';
import { ChoiceBox } from '../products/ChoiceBox';
import { ItemRows } from './ItemRows';
import { checkRows, newRow, type ItemRow } from './itemRows';
import { locationOptions, useBalancesAt, type InventoryData } from './useInventoryData';
import { Field } from '../../shared/formParts';
import { failureText } from '../../shared/formStyles';

interface Props {
  orgId: string;
  data: InventoryData;
  onClose: () => void;
  onCreated: () => void;
}

/** "New Transfer": stock from one active location to another, never more than is there. */
export function NewTransferDialog({ orgId, data, onClose, onCreated }: Props) {
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [notes, setNotes] = useState('');
  const [rows, setRows] = useState<ItemRow[]>(() => [newRow()]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const balanceOf = useBalancesAt(orgId, from);
  const options = locationOptions(data.locations);
  const nameOf = (id: string) => options.find((option) => option.value === id)?.label ?? '';

  const save = () => {
    if (from === '') {
      setError('Please select a source location');
      return;
    }
    if (to === '') {
      setError('Please select a destination location');
      return;
    }
    if (from === to) {
      setError('Source and destination must be different');
      return;
    }
    const checked = checkRows(rows, data.products, (productId) => balanceOf(productId) ?? 0);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setBusy(true);
    setError(null);
    posApi
      .createTransfer(orgId, {
        from_location_id: from,
        to_location_id: to,
        ...(notes.trim() !== '' ? { notes: notes.trim() } : {}),
        items: checked.items.map((item) => ({
          product_id: item.product_id,
          quantity: item.quantity,
        })),
      })
      .then(onCreated)
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to create transfer'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <DialogFrame title="New Transfer" onClose={onClose}>
      <div className="flex max-h-[65vh] flex-col gap-3 overflow-auto pr-1">
        <div className="grid grid-cols-2 gap-2">
          <Field label="From Location" className="font-medium">
            <ChoiceBox
              label="From Location"
              value={nameOf(from)}
              options={options}
              onChoose={setFrom}
              emptyText="No locations found"
            />
          </Field>
          <Field label="To Location" className="font-medium">
            <ChoiceBox
              label="To Location"
              value={nameOf(to)}
              options={options}
              onChoose={setTo}
              emptyText="No locations found"
            />
          </Field>
        </div>
        <ItemRows
          rows={rows}
          onChange={setRows}
          products={data.products}
          balanceOf={from ? (id) => balanceOf(id) ?? 0 : undefined}
        />
        <Field label="Notes" className="font-medium">
          <textarea
            className="rounded-md border bg-background px-3 py-2"
            rows={2}
            value={notes}
            onChange={(event) => {
              setNotes(event.target.value);
            }}
          />
        </Field>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={busy ? 'Creating...' : 'Create Transfer'}
        confirmDisabled={busy}
        onConfirm={save}
      />
    </DialogFrame>
  );
}
