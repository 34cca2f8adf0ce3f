import { useCallback, useEffect, useState } from 'react';
import { posApi } from '../api';

const NONE: ReadonlyMap<string, number> = new Map();

/** Quantities on hand at the chosen location by product; empty when unknown or failing. */
export function useStock(orgId: string, locationId: string | null) {
  const [quantities, setQuantities] = useState<ReadonlyMap<string, number>>(new Map());
  const [round, setRound] = useState(0);
  useEffect(() => {
    if (locationId === null) return;
    let alive = true;
    posApi
      .getBalances(orgId, { location_id: locationId })
      .then((rows) => {
        if (alive) setQuantities(new Map(rows.map((row) => [row.product_id, row.quantity])));
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load balances:', error);
        if (alive) setQuantities(new Map());
      });
    return () => {
      alive = false;
    };
  }, [orgId, locationId, round]);
  const reload = useCallback(() => {
    setRound((value) => value + 1);
  }, []);
  return { quantities: locationId === null ? NONE : quantities, reload };
}

/** "Out of stock", "Stock: n", or nothing when the figure is not known. */
export function stockText(stock: ReadonlyMap<string, number>, productId: string): string | null {
  const quantity = stock.get(productId);
  if (quantity === undefined) return null;
  return quantity <= 0 ? 'Out of stock' : `Stock: ${quantity.toLocaleString('en-TZ')}`;
}
