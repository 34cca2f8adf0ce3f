import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { posApi } from '../api';
import { useCloseAfter } from '../hooks';
import { TextField } from '../TextField';
import { MEASURED_UNITS, readQuantity } from '../inputs';
import { ChoiceBox } from '../products/ChoiceBox';
import { ItemRows } from './ItemRows';
import { checkRows, newRow, type ItemRow } from './itemRows';
import {
  defaultLocationId,
  locationOptions,
  useBalancesAt,
  type InventoryData,
} from './useInventoryData';
import { failureText } from '../../shared/formStyles';

const STOCK_IN_TYPES = [
  { value: 'purchase', label: 'Purchase' },
  { value: 'return_customer', label: 'Customer Return' },
  { value: 'opening', label: 'Opening Stock' },
];
const STOCK_OUT_TYPES = [
  { value: 'damage', label: 'Damage/Expired' },
  { value: 'return_supplier', label: 'Supplier Return' },
];

interface Common {
  orgId: string;
  data: InventoryData;
  productId?: string;
  locationId?: string;
  onClose: () => void;
  onDone: () => void;
}

/** "Stock In" or "Stock Out": goods received or removed at one location. */
export function StockMoveDialog(props: Common & { direction: 'in' | 'out' }) {
  const { orgId, data, direction } = props;
  const types = direction === 'in' ? STOCK_IN_TYPES : STOCK_OUT_TYPES;
  const [locationId, setLocationId] = useState(
    props.locationId ?? defaultLocationId(data.locations),
  );
  const [reference, setReference] = useState(types[0]?.value ?? '');
  const [rows, setRows] = useState<ItemRow[]>(() => [newRow(props.productId)]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [done, setDone] = useState(false);
  const balanceOf = useBalancesAt(orgId, direction === 'out' ? locationId : '');
  useCloseAfter(done, 800, props.onDone);

  const save = () => {
    if (locationId === '') {
      setError('Please select a location');
      return;
    }
    const checked = checkRows(rows, data.products);
    if ('error' in checked) {
      setError(checked.error);
      return;
    }
    setBusy(true);
    setError(null);
    const body = { location_id: locationId, reference_type: reference, items: checked.items };
    (direction === 'in' ? posApi.stockIn(orgId, body) : posApi.stockOut(orgId, body))
      .then(() => {
        setDone(true);
      })
      .catch((reason: unknown) => {
        setError(
          failureText(
            reason,
            direction === 'in' ? 'Failed to receive stock' : 'Failed to remove stock',
          ),
        );
      })
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <DialogFrame title={direction === 'in' ? 'Stock In' : 'Stock Out'} onClose={props.onClose}>
      <div className="flex max-h-[65vh] flex-col gap-3 overflow-auto pr-1">
        <SelectDropdown
          aria-label="Location"
          value={locationId}
          onChange={setLocationId}
          options={locationOptions(data.locations)}
          placeholder="Select location"
        />
        <SelectDropdown
          aria-label="Reference type"
          value={reference}
          onChange={setReference}
          options={types}
        />
        <ItemRows
          rows={rows}
          onChange={setRows}
          products={data.products}
          withNotes
          balanceOf={direction === 'out' ? balanceOf : undefined}
        />
      </div>
      <SaveFoot
        done={done}
        doneText={direction === 'in' ? 'Stock received successfully' : 'Stock removed successfully'}
        busy={busy}
        error={error}
        onCancel={props.onClose}
        onSave={save}
      />
    </DialogFrame>
  );
}

interface FootProps {
  done: boolean;
  doneText: string;
  busy: boolean;
  error: string | null;
  onCancel: () => void;
  onSave: () => void;
}

/** The success line once the stock was saved, then the error line and Cancel / Save. */
function SaveFoot({ done, doneText, busy, error, onCancel, onSave }: FootProps) {
  return (
    <>
      {done && (
        <p role="status" className="text-sm text-green-600">
          {doneText}
        </p>
      )}
      <FormActions
        error={error}
        onCancel={onCancel}
        confirmLabel={busy ? 'Saving...' : 'Save'}
        confirmDisabled={busy || done}
        onConfirm={onSave}
      />
    </>
  );
}

/** The difference between a count and the balance, as the adjustment form shows it. */
function differenceText(count: number, balance: number) {
  const difference = Math.round((count - balance) * 1000) / 1000;
  if (difference > 0) return { text: `+${String(difference)} stock in`, tone: 'text-green-600' };
  if (difference < 0) return { text: `${String(difference)} stock out`, tone: 'text-red-600' };
  return { text: 'No change', tone: 'text-muted-foreground' };
}

/** "Stock Adjustment": a physical count of one product at one location. */
export function AdjustDialog(props: Common) {
  const { orgId, data } = props;
  const [locationId, setLocationId] = useState(
    props.locationId ?? defaultLocationId(data.locations),
  );
  const [productId, setProductId] = useState(props.productId ?? '');
  const [count, setCount] = useState('');
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [done, setDone] = useState(false);
  const balanceOf = useBalancesAt(orgId, locationId);
  const balance = productId ? (balanceOf(productId) ?? 0) : 0;
  const product = data.products.find((entry) => entry.id === productId);
  const read = readQuantity(count, 'Actual quantity', {
    zeroAllowed: true,
    fractional: product !== undefined && MEASURED_UNITS.has(product.unit),
  });
  useCloseAfter(done, 800, props.onDone);

  const save = () => {
    if (locationId === '') {
      setError('Please select a location');
      return;
    }
    if (productId === '') {
      setError('Please select a product');
      return;
    }
    if (read.error !== undefined) {
      setError(read.error);
      return;
    }
    if (reason.trim() === '') {
      setError('Reason is required');
      return;
    }
    setBusy(true);
    setError(null);
    posApi
      .adjustStock(orgId, {
        location_id: locationId,
        items: [{ product_id: productId, new_quantity: read.value, reason: reason.trim() }],
      })
      .then(() => {
        setDone(true);
      })
      .catch((failure: unknown) => {
        setError(failureText(failure, 'Failed to adjust stock'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  const difference =
    read.value === undefined || productId === '' ? null : differenceText(read.value, balance);
  return (
    <DialogFrame title="Stock Adjustment" onClose={props.onClose}>
      <SelectDropdown
        aria-label="Location"
        value={locationId}
        onChange={setLocationId}
        options={locationOptions(data.locations)}
        placeholder="Select location"
      />
      <ChoiceBox
        label="Product"
        placeholder="Search products..."
        value={product?.name ?? ''}
        options={data.products.map((entry) => ({ value: entry.id, label: entry.name }))}
        limit={20}
        onChoose={setProductId}
        emptyText="No products found"
      />
      {productId !== '' && <p className="text-sm">{`Current balance: ${String(balance)}`}</p>}
      <TextField label="Actual Quantity" inputMode="decimal" value={count} onChange={setCount} />
      {difference !== null && <p className={`text-sm ${difference.tone}`}>{difference.text}</p>}
      <TextField label="Reason" value={reason} onChange={setReason} />
      <SaveFoot
        done={done}
        doneText="Stock adjusted successfully"
        busy={busy}
        error={error}
        onCancel={props.onClose}
        onSave={save}
      />
    </DialogFrame>
  );
}
