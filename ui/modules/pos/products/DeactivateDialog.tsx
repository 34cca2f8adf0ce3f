import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { formatMoney } from '../../shared/format';
import { posApi } from '../api';
import { FactList } from '../FactList';
import { useCloseAfter } from '../hooks';
import type { Product } from '../types';
import { failureText } from '../../shared/formStyles';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  product: Product;
  categoryName: string | null;
  onClose: () => void;
  onDone: () => void;
}

/** "Deactivate Product": hides a product from the till; its sales stay as they were. */
export function DeactivateDialog({ orgId, product, categoryName, onClose, onDone }: Props) {
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useCloseAfter(done, 1000, onClose);

  const confirm = () => {
    setBusy(true);
    setError(null);
    posApi
      .updateProduct(orgId, product.id, { is_active: false })
      .then(() => {
        setDone(true);
        onDone();
      })
      .catch((reason: unknown) => {
        setError(failureText(reason, 'Failed to deactivate product'));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  const facts: [string, string][] = [
    ['Selling price', formatMoney(product.unit_price)],
    ['Cost price', product.cost_price === null ? '—' : formatMoney(product.cost_price)],
    ['Category', categoryName ?? '—'],
    ['SKU', product.sku ?? '—'],
    ['Barcode', product.barcode ?? '—'],
    ['Unit', product.unit],
  ];

  return (
    <DialogFrame title="Deactivate Product" onClose={onClose}>
      <p className="text-sm text-muted-foreground">This product will be hidden from checkout</p>
      <div className="rounded-md border p-3 text-sm">
        <div className="mb-2 font-medium">{product.name}</div>
        <FactList facts={facts} />
      </div>
      <p className="text-sm">
        Deactivating this product will hide it from the checkout screen. Existing sales records will
        not be affected. You can reactivate it later from settings.
      </p>
      {done && <p className="text-sm text-green-600">Product deactivated successfully</p>}
      <ErrorLine error={error} />
      <div className="flex justify-end gap-2">
        <button type="button" className="rounded-md border px-3 py-2 text-sm" onClick={onClose}>
          Cancel
        </button>
        <button
          type="button"
          className="rounded-md bg-destructive px-3 py-2 text-sm text-destructive-foreground disabled:opacity-50"
          disabled={busy || done}
          onClick={confirm}
        >
          {busy ? 'Deactivating...' : 'Deactivate'}
        </button>
      </div>
    </DialogFrame>
  );
}
