import { MEASURED_UNITS, readQuantity } from '../inputs';
import type { Product } from '../types';

// The item rows of the stock and transfer forms, and how they are checked before sending.

export interface ItemRow {
  key: number;
  productId: string;
  quantity: string;
  notes: string;
}

let nextKey = 1;
export const newRow = (productId = ''): ItemRow => ({
  key: nextKey++,
  productId,
  quantity: '',
  notes: '',
});

export interface CheckedItem {
  product_id: string;
  quantity: number;
  notes?: string;
}

/**
 * The rows as items to send, or the first problem: a row without a product, a quantity that is
 * not above 0 (or fractional for a counted unit, or not a number), or more than `available` says
 * is on hand.
 */
export function checkRows(
  rows: readonly ItemRow[],
  products: readonly Product[],
  available?: (productId: string) => number | undefined,
): { items: CheckedItem[] } | { error: string } {
  const items: CheckedItem[] = [];
  for (const [index, row] of rows.entries()) {
    const n = String(index + 1);
    if (row.productId === '') return { error: `Please select a product for item ${n}` };
    const product = products.find((entry) => entry.id === row.productId);
    const read = readQuantity(row.quantity, 'Quantity', {
      fractional: product !== undefined && MEASURED_UNITS.has(product.unit),
    });
    if (read.error !== undefined) return { error: `${read.error} for item ${n}` };
    const balance = available?.(row.productId);
    if (balance !== undefined && read.value > balance) {
      return { error: `Insufficient stock for item ${n} (available: ${String(balance)})` };
    }
    items.push({
      product_id: row.productId,
      quantity: read.value,
      ...(row.notes.trim() !== '' ? { notes: row.notes.trim() } : {}),
    });
  }
  return { items };
}
