import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden } from '../../core/errors.ts';
import {
  locationOf,
  moves,
  products,
  units,
  type LocationRecord,
  type MoveRecord,
  type ReferenceType,
} from './records.ts';
import { allowedLocations } from './staff.ts';

// The stock ledger: every move in or out of a location is one line, and a balance is the sum of a
// product's lines at a location. Writers add lines inside the store transaction of their change.

const key = (locationId: string, productId: string) => `${locationId}|${productId}`;

/** Thousandths on hand, by location and product, from every line of the organisation. */
export function balanceMap(ctx: ServiceContext, orgId: string): Map<string, number> {
  const totals = new Map<string, number>();
  for (const move of moves(ctx).where({ org_id: orgId })) {
    const id = key(move.location_id, move.product_id);
    const sign = move.tx_type === 'stock_in' ? 1 : -1;
    totals.set(id, (totals.get(id) ?? 0) + sign * move.quantity_milli);
  }
  return totals;
}

export function balanceOf(
  ctx: ServiceContext,
  orgId: string,
  locationId: string,
  productId: string,
): number {
  return moves(ctx)
    .where({ org_id: orgId, location_id: locationId, product_id: productId })
    .reduce((sum, move) => sum + (move.tx_type === 'stock_in' ? 1 : -1) * move.quantity_milli, 0);
}

export function addMove(
  ctx: ServiceContext,
  move: Omit<MoveRecord, 'id' | 'created_at'> & { created_at?: string },
): MoveRecord {
  return moves(ctx).insert({
    ...move,
    id: ctx.store.newId(),
    created_at: move.created_at ?? ctx.clock.iso(),
  });
}

/** A location of the organisation that is open for business, and one the member may work at. */
export function usableLocation(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  locationId: string,
  fieldName = 'location_id',
): LocationRecord {
  const location = locations(ctx, orgId, locationId, fieldName);
  const allowed = allowedLocations(ctx, orgId, userId);
  if (allowed.length > 0 && !allowed.includes(location.id)) {
    throw forbidden(`You are not assigned to ${location.name}.`);
  }
  return location;
}

function locations(ctx: ServiceContext, orgId: string, locationId: string, fieldName: string) {
  let location: LocationRecord;
  try {
    location = locationOf(ctx, orgId, locationId);
  } catch {
    throw badRequest(`The field "${fieldName}" names no location of this organization.`);
  }
  if (!location.is_active) throw badRequest(`${location.name} is not active.`);
  return location;
}

/** Refuses taking more than is on hand, naming the product, the place and what is there. */
export function requireOnHand(
  ctx: ServiceContext,
  orgId: string,
  location: LocationRecord,
  wanted: Map<string, number>,
): void {
  for (const [productId, milli] of wanted) {
    const onHand = balanceOf(ctx, orgId, location.id, productId);
    if (onHand < milli) {
      const name = products(ctx).get(productId)?.name ?? 'A product';
      throw badRequest(
        `Insufficient stock of ${name} at ${location.name} (available: ${units(Math.max(onHand, 0))}).`,
      );
    }
  }
}

export type { ReferenceType };
