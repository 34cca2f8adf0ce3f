import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { orgs } from '../organizations.ts';
import { money, optionalId, quantity, requireWholeFor, unlessBlank } from './inputs.ts';
import { BASE } from './catalogue.ts';
import { addMove, requireOnHand, usableLocation } from './ledger.ts';
import {
  PAYMENT_METHODS,
  configs,
  counters,
  locations,
  major,
  mulDivRounded,
  nameOf,
  payments,
  productOf,
  saleItems,
  sales,
  taxOf,
  units,
  type SaleRecord,
} from './records.ts';

// Sales: a sale, its payments and the stock it takes are written in one transaction, or not at all.

type SaleParams = { orgId: string; saleId: string };

const SaleBody = z.object({
  items: z
    .array(
      z.object({
        product_id: field.id(),
        quantity: quantity(),
        discount_amount: money().optional(),
      }),
      { error: 'must be a list of items' },
    )
    .min(1, 'must hold at least one item')
    .max(500, 'must hold at most 500 items'),
  payments: z
    .array(z.object({ method: field.oneOf(PAYMENT_METHODS), amount: money('positive') }), {
      error: 'must be a list of payments',
    })
    .min(1, 'must hold at least one payment')
    .max(10, 'must hold at most 10 payments'),
  location_id: optionalId(),
});

const SaleQuery = z.object({
  limit: unlessBlank(z.coerce.number().int().min(1).max(500)),
  offset: unlessBlank(z.coerce.number().int().min(0)),
  location_id: optionalId(),
  status: unlessBlank(field.oneOf(['completed', 'voided'] as const)),
});

function nextReceipt(ctx: ServiceContext, orgId: string): string {
  const last = counters(ctx).get(orgId)?.last_number ?? 0;
  counters(ctx).put({ id: orgId, last_number: last + 1 });
  return `R-${String(last + 1).padStart(6, '0')}`;
}

function defaultLocation(ctx: ServiceContext, orgId: string): string {
  const all = locations(ctx)
    .where({ org_id: orgId })
    .filter((location) => location.is_active);
  const chosen = all.find((location) => location.is_default) ?? all[0];
  if (!chosen) throw badRequest('Add a location before selling: stock is kept per location.');
  return chosen.id;
}

/** A sale's amounts in major units, as its views and its receipt show them. */
const saleAmounts = (sale: SaleRecord) => ({
  subtotal: major(sale.subtotal_minor),
  discount_amount: major(sale.discount_minor),
  tax_amount: major(sale.tax_minor),
  tax_rate: sale.tax_bp / 10_000,
  tax_inclusive: sale.tax_inclusive,
  total: major(sale.total_minor),
});

export function saleView(ctx: ServiceContext, sale: SaleRecord) {
  return {
    id: sale.id,
    receipt_number: sale.receipt_number,
    location_id: sale.location_id,
    cashier_id: sale.cashier_id,
    cashier_name: nameOf(ctx, sale.cashier_id),
    status: sale.status,
    ...saleAmounts(sale),
    created_at: sale.created_at,
  };
}

function saleOf(ctx: ServiceContext, orgId: string, saleId: string): SaleRecord {
  const sale = sales(ctx).get(saleId);
  if (!sale || sale.org_id !== orgId) throw notFound('No sale of this organization has this id.');
  return sale;
}

export function saleRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<{ Params: { orgId: string } }>(
    `${BASE}/sales`,
    inOrg('pos.sales.write'),
    async (request, reply) => {
      const body = parseInput(SaleBody, request.body);
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const config = configs(ctx).get(orgId);
      if (!config) throw badRequest('Set up the point of sale before selling.');
      const location = usableLocation(
        ctx,
        orgId,
        userId,
        body.location_id ?? defaultLocation(ctx, orgId),
      );

      const lines = body.items.map((item, index) => {
        const product = productOf(ctx, orgId, item.product_id);
        if (!product.is_active) throw badRequest(`${product.name} is no longer sold.`);
        requireWholeFor(product.unit, item.quantity, `items[${index}].quantity`, product.name);
        const gross = mulDivRounded(product.price_minor, item.quantity, 1000);
        const discount = item.discount_amount ?? 0;
        if (discount > gross) {
          throw badRequest(`The discount on ${product.name} is larger than the line's amount.`);
        }
        return { product, quantity: item.quantity, gross, discount };
      });
      const subtotal = lines.reduce((sum, line) => sum + line.gross, 0);
      const discount = lines.reduce((sum, line) => sum + line.discount, 0);
      const { tax, total } = taxOf(subtotal - discount, config.tax_bp, config.tax_inclusive);
      const paid = body.payments.reduce((sum, payment) => sum + payment.amount, 0);
      if (paid !== total) {
        throw badRequest(
          `The payments add up to ${major(paid)} but the sale comes to ${major(total)}.`,
        );
      }
      const wanted = new Map<string, number>();
      for (const line of lines) {
        wanted.set(line.product.id, (wanted.get(line.product.id) ?? 0) + line.quantity);
      }
      if (!config.features.allow_negative_stock) requireOnHand(ctx, orgId, location, wanted);

      const now = ctx.clock.iso();
      const sale = ctx.store.transaction(() => {
        const created = sales(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          receipt_number: nextReceipt(ctx, orgId),
          location_id: location.id,
          cashier_id: userId,
          status: 'completed',
          subtotal_minor: subtotal,
          discount_minor: discount,
          tax_minor: tax,
          tax_bp: config.tax_bp,
          tax_inclusive: config.tax_inclusive,
          total_minor: total,
          items_milli: lines.reduce((sum, line) => sum + line.quantity, 0),
          created_at: now,
        });
        for (const line of lines) {
          saleItems(ctx).insert({
            id: ctx.store.newId(),
            org_id: orgId,
            sale_id: created.id,
            product_id: line.product.id,
            name: line.product.name,
            price_minor: line.product.price_minor,
            cost_minor: line.product.cost_minor,
            quantity_milli: line.quantity,
            discount_minor: line.discount,
            total_minor: line.gross - line.discount,
            created_at: now,
          });
          addMove(ctx, {
            org_id: orgId,
            location_id: location.id,
            product_id: line.product.id,
            tx_type: 'stock_out',
            quantity_milli: line.quantity,
            reference_type: 'sale',
            reference_id: created.id,
            created_by: userId,
            notes: `Receipt ${created.receipt_number}`,
            created_at: now,
          });
        }
        for (const payment of body.payments) {
          payments(ctx).insert({
            id: ctx.store.newId(),
            org_id: orgId,
            sale_id: created.id,
            method: payment.method,
            amount_minor: payment.amount,
            status: 'completed',
            provider_tx_id: null,
            created_at: now,
          });
        }
        return created;
      });
      return reply.code(201).send({ sale: saleView(ctx, sale) });
    },
  );

  app.get<{ Params: { orgId: string } }>(
    `${BASE}/sales`,
    inOrg('pos.sales.read'),
    async (request) => {
      const query = parseInput(SaleQuery, request.query, 'query');
      const found = sales(ctx)
        .where({ org_id: currentMembership(request).org_id }, { orderBy: [['created_at', 'desc']] })
        .filter((sale) => !query.location_id || sale.location_id === query.location_id)
        .filter((sale) => !query.status || sale.status === query.status);
      const offset = query.offset ?? 0;
      return {
        sales: found.slice(offset, offset + (query.limit ?? 50)).map((sale) => saleView(ctx, sale)),
        total: found.length,
      };
    },
  );

  app.get<{ Params: SaleParams }>(
    `${BASE}/sales/:saleId`,
    inOrg('pos.sales.read'),
    async (request) => {
      const sale = saleOf(ctx, currentMembership(request).org_id, request.params.saleId);
      return {
        sale: saleView(ctx, sale),
        items: saleItems(ctx)
          .where({ sale_id: sale.id })
          .map((item) => ({
            product_id: item.product_id,
            name: item.name,
            unit_price: major(item.price_minor),
            quantity: units(item.quantity_milli),
            discount: major(item.discount_minor),
            total: major(item.total_minor),
          })),
      };
    },
  );

  // The seller reads the receipt of the sale just made, so creating a sale is enough.
  app.get<{ Params: SaleParams }>(
    `${BASE}/sales/:saleId/receipt`,
    inOrg('pos.sales.write'),
    async (request) => {
      const orgId = currentMembership(request).org_id;
      const sale = saleOf(ctx, orgId, request.params.saleId);
      return {
        org_name: orgs(ctx).get(orgId)?.name ?? '',
        receipt_number: sale.receipt_number,
        cashier_name: nameOf(ctx, sale.cashier_id),
        created_at: sale.created_at,
        location_name: locations(ctx).get(sale.location_id)?.name ?? null,
        items: saleItems(ctx)
          .where({ sale_id: sale.id })
          .map((item) => ({
            name: item.name,
            unit_price: major(item.price_minor),
            quantity: units(item.quantity_milli),
            discount: major(item.discount_minor),
            total: major(item.total_minor),
          })),
        ...saleAmounts(sale),
        payments: payments(ctx)
          .where({ sale_id: sale.id })
          .map((payment) => ({ method: payment.method, amount: major(payment.amount_minor) })),
      };
    },
  );

  app.post<{ Params: SaleParams }>(
    `${BASE}/sales/:saleId/void`,
    inOrg('pos.sales.void'),
    async (request) => {
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const sale = saleOf(ctx, orgId, request.params.saleId);
      if (sale.status === 'voided') throw conflict('This sale is already voided.');
      const voided = ctx.store.transaction(() => {
        for (const item of saleItems(ctx).where({ sale_id: sale.id })) {
          addMove(ctx, {
            org_id: orgId,
            location_id: sale.location_id,
            product_id: item.product_id,
            tx_type: 'stock_in',
            quantity_milli: item.quantity_milli,
            reference_type: 'sale',
            reference_id: sale.id,
            created_by: userId,
            notes: `Receipt ${sale.receipt_number} voided`,
          });
        }
        return sales(ctx).update(sale.id, { status: 'voided' });
      });
      return { sale: saleView(ctx, voided) };
    },
  );
}
