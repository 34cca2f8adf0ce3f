import { ChoiceBox } from '../products/ChoiceBox';
import type { Product } from '../types';
import { newRow, type ItemRow } from './itemRows';

interface Props {
  rows: ItemRow[];
  onChange: (rows: ItemRow[]) => void;
  products: readonly Product[];
  /** Shows each row's balance, when known. */
  balanceOf?: (productId: string) => number | undefined;
  withNotes?: boolean;
}

/** Rows of product, quantity and optional notes, with "+ Add Item" and "Remove". */
export function ItemRows({ rows, onChange, products, balanceOf, withNotes = false }: Props) {
  const set = (key: number, patch: Partial<ItemRow>) => {
    onChange(rows.map((row) => (row.key === key ? { ...row, ...patch } : row)));
  };
  const options = products.map((product) => ({
    value: product.id,
    label: product.sku ? `${product.name} (${product.sku})` : product.name,
  }));
  return (
    <div className="flex flex-col gap-2">
      {rows.map((row, index) => {
        const chosen = options.find((option) => option.value === row.productId);
        const balance = row.productId ? balanceOf?.(row.productId) : undefined;
        return (
          <div
            key={row.key}
            className="flex flex-col gap-1 rounded-md border p-2"
            data-testid="item-row"
          >
            <div className="flex gap-2">
              <div className="flex-1">
                <ChoiceBox
                  label={`Product for item ${String(index + 1)}`}
                  placeholder="Search products..."
                  value={chosen?.label ?? ''}
                  options={options}
                  limit={20}
                  onChoose={(productId) => {
                    set(row.key, { productId });
                  }}
                  emptyText="No products found"
                />
              </div>
              <input
                aria-label={`Quantity for item ${String(index + 1)}`}
                placeholder="Qty"
                inputMode="decimal"
                className="w-24 rounded-md border bg-background px-2 py-2 text-sm"
                value={row.quantity}
                onChange={(event) => {
                  set(row.key, { quantity: event.target.value });
                }}
              />
              {rows.length > 1 && (
                <button
                  type="button"
                  className="text-xs text-destructive"
                  onClick={() => {
                    onChange(rows.filter((entry) => entry.key !== row.key));
                  }}
                >
                  Remove
                </button>
              )}
            </div>
            {balance !== undefined && (
              <span className="text-xs text-muted-foreground">{`Available: ${String(balance)}`}</span>
            )}
            {withNotes && (
              <input
                aria-label={`Notes for item ${String(index + 1)}`}
                placeholder="Notes (optional)"
                className="rounded-md border bg-background px-2 py-1 text-sm"
                value={row.notes}
                onChange={(event) => {
                  set(row.key, { notes: event.target.value });
                }}
              />
            )}
          </div>
        );
      })}
      <button
        type="button"
        className="self-start text-sm text-primary"
        onClick={() => {
          onChange([...rows, newRow()]);
        }}
      >
        + Add Item
      </button>
    </div>
  );
}
