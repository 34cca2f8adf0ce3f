import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { BASE } from './catalogue.ts';
import { dateOnly, flag, optionalId, quantity, requireWholeFor, unlessBlank } from './inputs.ts';
import { addMove, balanceMap, balanceOf, requireOnHand, usableLocation } from './ledger.ts';
import {
  REFERENCE_TYPES,
  STOCK_IN_REFERENCES,
  STOCK_OUT_REFERENCES,
  locationOf,
  locationView,
  locations,
  moves,
  nameOf,
  productOf,
  products,
  units,
  type ProductRecord,
} from './records.ts';
import { allowedLocations } from './staff.ts';

// Locations, balances, goods received and removed, physical counts and the ledger's history.

type OrgParams = { orgId: string };
type LocationParams = OrgParams & { locationId: string };

const LocationBody = z.object({
  name: field.text(100),
  address: field.clearableText(300),
  is_warehouse: z.boolean({ error: 'must be true or false' }).default(false),
  is_active: z.boolean({ error: 'must be true or false' }).optional(),
});

const moveItems = () =>
  z
    .array(
      z.object({ product_id: field.id(), quantity: quantity(), notes: field.clearableText(500) }),
      { error: 'must be a list of items' },
    )
    .min(1, 'must hold at least one item')
    .max(200, 'must hold at most 200 items');
const StockInBody = z.object({
  location_id: field.id(),
  reference_type: field.oneOf(STOCK_IN_REFERENCES),
  items: moveItems(),
});
const StockOutBody = z.object({
  location_id: field.id(),
  reference_type: field.oneOf(STOCK_OUT_REFERENCES),
  items: moveItems(),
});
const AdjustBody = z.object({
  location_id: field.id(),
  items: z
    .array(
      z.object({
        product_id: field.id(),
        new_quantity: quantity('zero-or-more'),
        reason: field.text(500),
      }),
      { error: 'must be a list of items' },
    )
    .min(1, 'must hold at least one item')
    .max(200, 'must hold at most 200 items'),
});
const BalanceQuery = z.object({
  location_id: optionalId(),
  product_id: optionalId(),
  low_stock: flag(),
});
const HistoryQuery = z.object({
  ...field.offsetQuery(50, 500).shape,
  location_id: optionalId(),
  tx_type: unlessBlank(field.oneOf(['stock_in', 'stock_out'] as const)),
  reference_type: unlessBlank(field.oneOf(REFERENCE_TYPES)),
  from: unlessBlank(dateOnly()),
  to: unlessBlank(dateOnly()),
});

/** The day part of a moment, for from/to filters (UTC calendar days). */
export const dayOf = (iso: string) => iso.slice(0, 10);
export const inRange = (iso: string, from?: string, to?: string) =>
  (!from || dayOf(iso) >= from) && (!to || dayOf(iso) <= to);

/** Balances of the organisation's products at its locations, as the screens list them. */
export function balanceRows(ctx: ServiceContext, orgId: string, locationId?: string) {
  const totals = balanceMap(ctx, orgId);
  const shownLocations = locations(ctx)
    .where({ org_id: orgId })
    .filter((location) => !locationId || location.id === locationId);
  const catalogue = products(ctx).where({ org_id: orgId }, { orderBy: ['name'] });
  return shownLocations.flatMap((location) =>
    catalogue
      .filter((product) => product.is_active || totals.has(`${location.id}|${product.id}`))
      .map((product: ProductRecord) => {
        const milli = totals.get(`${location.id}|${product.id}`) ?? 0;
        return {
          product,
          location,
          milli,
          low: milli <= product.low_stock_threshold * 1000,
        };
      }),
  );
}

function checkedItems<T extends { product_id: string; quantity: number }>(
  ctx: ServiceContext,
  orgId: string,
  items: T[],
) {
  return items.map((item, index) => {
    const product = productOf(ctx, orgId, item.product_id);
    requireWholeFor(product.unit, item.quantity, `items[${index}].quantity`, product.name);
    return { ...item, product };
  });
}

export function inventoryRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(`${BASE}/inventory/locations`, inOrg('member'), async (request) =>
    locations(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: [['created_at', 'asc']] })
      .map(locationView),
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/inventory/locations`,
    inOrg('pos.config.write'),
    async (request, reply) => {
      const body = parseInput(LocationBody, request.body);
      const orgId = currentMembership(request).org_id;
      const first = locations(ctx).count({ org_id: orgId }) === 0;
      const location = locations(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name: body.name,
        address: body.address || null,
        is_warehouse: body.is_warehouse,
        is_active: body.is_active ?? true,
        is_default: first,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(locationView(location));
    },
  );

  app.put<{ Params: LocationParams }>(
    `${BASE}/inventory/locations/:locationId`,
    inOrg('pos.config.write'),
    async (request) => {
      const body = parseInput(LocationBody, request.body);
      const location = locationOf(
        ctx,
        currentMembership(request).org_id,
        request.params.locationId,
      );
      return locationView(
        locations(ctx).update(location.id, {
          name: body.name,
          address: body.address || null,
          is_warehouse: body.is_warehouse,
          is_active: body.is_active ?? location.is_active,
        }),
      );
    },
  );

  app.get<{ Params: OrgParams }>(
    `${BASE}/inventory/balance`,
    inOrg('pos.inventory.read'),
    async (request) => {
      const query = parseInput(BalanceQuery, request.query, 'query');
      const orgId = currentMembership(request).org_id;
      if (query.location_id) locationOf(ctx, orgId, query.location_id);
      return {
        balances: balanceRows(ctx, orgId, query.location_id)
          .filter((row) => !query.product_id || row.product.id === query.product_id)
          .filter((row) => !query.low_stock || row.low)
          .map((row) => ({
            product_id: row.product.id,
            product_name: row.product.name,
            sku: row.product.sku,
            location_id: row.location.id,
            location_name: row.location.name,
            quantity: units(row.milli),
            unit: row.product.unit,
            low_stock_threshold: row.product.low_stock_threshold,
          })),
      };
    },
  );

  const receive = (direction: 'stock_in' | 'stock_out') =>
    app.post<{ Params: OrgParams }>(
      `${BASE}/inventory/${direction === 'stock_in' ? 'stock-in' : 'stock-out'}`,
      inOrg('pos.inventory.write'),
      async (request) => {
        const body =
          direction === 'stock_in'
            ? parseInput(StockInBody, request.body)
            : parseInput(StockOutBody, request.body);
        const { org_id: orgId, user_id: userId } = currentMembership(request);
        const location = usableLocation(ctx, orgId, userId, body.location_id);
        const items = checkedItems(ctx, orgId, body.items);
        if (direction === 'stock_out') {
          const wanted = new Map<string, number>();
          for (const item of items) {
            wanted.set(item.product.id, (wanted.get(item.product.id) ?? 0) + item.quantity);
          }
          requireOnHand(ctx, orgId, location, wanted);
        }
        const now = ctx.clock.iso();
        ctx.store.transaction(() => {
          for (const item of items) {
            addMove(ctx, {
              org_id: orgId,
              location_id: location.id,
              product_id: item.product.id,
              tx_type: direction,
              quantity_milli: item.quantity,
              reference_type: body.reference_type,
              reference_id: null,
              created_by: userId,
              notes: item.notes || null,
              created_at: now,
            });
          }
        });
        return { moved: items.length };
      },
    );
  receive('stock_in');
  receive('stock_out');

  app.post<{ Params: OrgParams }>(
    `${BASE}/inventory/adjust`,
    inOrg('pos.inventory.write'),
    async (request) => {
      const body = parseInput(AdjustBody, request.body);
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const location = usableLocation(ctx, orgId, userId, body.location_id);
      const items = body.items.map((item, index) => {
        const product = productOf(ctx, orgId, item.product_id);
        requireWholeFor(
          product.unit,
          item.new_quantity,
          `items[${index}].new_quantity`,
          product.name,
        );
        return { ...item, product };
      });
      const now = ctx.clock.iso();
      const changed = ctx.store.transaction(() =>
        items.filter((item) => {
          const difference =
            item.new_quantity - balanceOf(ctx, orgId, location.id, item.product.id);
          if (difference === 0) return false;
          addMove(ctx, {
            org_id: orgId,
            location_id: location.id,
            product_id: item.product.id,
            tx_type: difference > 0 ? 'stock_in' : 'stock_out',
            quantity_milli: Math.abs(difference),
            reference_type: 'adjustment',
            reference_id: null,
            created_by: userId,
            notes: item.reason,
            created_at: now,
          });
          return true;
        }),
      );
      return { adjusted: changed.length };
    },
  );

  app.get<{ Params: OrgParams }>(
    `${BASE}/inventory/history`,
    inOrg('pos.inventory.read'),
    async (request) => {
      const query = parseInput(HistoryQuery, request.query, 'query');
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const allowed = allowedLocations(ctx, orgId, userId);
      const found = moves(ctx)
        .where({ org_id: orgId }, { orderBy: [['created_at', 'desc']] })
        .filter((move) => !query.location_id || move.location_id === query.location_id)
        .filter((move) => !query.tx_type || move.tx_type === query.tx_type)
        .filter((move) => !query.reference_type || move.reference_type === query.reference_type)
        .filter((move) => inRange(move.created_at, query.from, query.to))
        .filter((move) => allowed.length === 0 || allowed.includes(move.location_id));
      return {
        transactions: found.slice(query.offset, query.offset + query.limit).map((move) => ({
          id: move.id,
          created_at: move.created_at,
          product_id: move.product_id,
          product_name: products(ctx).get(move.product_id)?.name ?? '',
          location_id: move.location_id,
          location_name: locations(ctx).get(move.location_id)?.name ?? '',
          tx_type: move.tx_type,
          quantity: units(move.quantity_milli),
          reference_type: move.reference_type,
          created_by_name: nameOf(ctx, move.created_by),
          notes: move.notes,
        })),
        total: found.length,
      };
    },
  );

  // Balances are always summed from the ledger; this answers how many it holds.
  app.post<{ Params: OrgParams }>(
    `${BASE}/inventory/recompute`,
    inOrg('pos.inventory.write'),
    async (request) => {
      const totals = balanceMap(ctx, currentMembership(request).org_id);
      if ([...totals.values()].some((value) => !Number.isFinite(value))) {
        throw badRequest('The stock ledger holds a line that cannot be read.');
      }
      return { balances: totals.size };
    },
  );
}
