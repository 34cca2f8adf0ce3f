import { useCallback, useEffect, useState } from 'react';
import { posApi } from '../api';
import type { Balance, Location, Product } from '../types';

/** Locations and up to 500 active products, which every inventory form picks from. */
export function useInventoryData(orgId: string) {
  const [locations, setLocations] = useState<Location[]>([]);
  const [products, setProducts] = useState<Product[]>([]);
  const [round, setRound] = useState(0);
  useEffect(() => {
    posApi
      .listLocations(orgId)
      .then(setLocations)
      .catch((error: unknown) => {
        console.error('[POS] Failed to load locations:', error);
      });
    posApi
      .listProducts(orgId, { active_only: true, limit: 500 })
      .then(({ products: found }) => {
        setProducts(found);
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load products:', error);
      });
  }, [orgId, round]);
  const reload = useCallback(() => {
    setRound((value) => value + 1);
  }, []);
  return { locations, products, reload };
}

export type InventoryData = ReturnType<typeof useInventoryData>;

/** Balances at one location by product, for the forms that show what is on hand. */
export function useBalancesAt(orgId: string, locationId: string) {
  const [balances, setBalances] = useState<Balance[]>([]);
  useEffect(() => {
    if (locationId === '') return;
    let alive = true;
    posApi
      .getBalances(orgId, { location_id: locationId })
      .then((rows) => {
        if (alive) setBalances(rows);
      })
      .catch(() => {
        if (alive) setBalances([]);
      });
    return () => {
      alive = false;
    };
  }, [orgId, locationId]);
  return useCallback(
    (productId: string) =>
      locationId === ''
        ? undefined
        : balances.find((row) => row.product_id === productId)?.quantity,
    [balances, locationId],
  );
}

/** The default location, else the first. */
export const defaultLocationId = (locations: readonly Location[]) =>
  (locations.find((location) => location.is_default) ?? locations[0])?.id ?? '';

/** The active locations as choices of a location field. */
export const locationOptions = (locations: readonly Location[]) =>
  locations
    .filter((location) => location.is_active)
    .map((location) => ({ value: location.id, label: location.name }));
