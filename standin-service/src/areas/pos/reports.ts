import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { BASE } from './catalogue.ts';
import { dateOnly, flag, optionalId, unlessBlank } from './inputs.ts';
import { balanceRows, dayOf, inRange } from './inventory.ts';
import {
  PAYMENT_METHODS,
  categories,
  locations,
  major,
  moves,
  mulDivRounded,
  nameOf,
  payments,
  products,
  saleItems,
  sales,
  units,
  type SaleRecord,
} from './records.ts';

// The dashboard and the six reports, worked out from the sales and the stock ledger on each call.

type OrgParams = { orgId: string };
const REPORTS = inOrg('pos.reports.read');
const DAY_MS = 24 * 60 * 60 * 1000;

const Query = z.object({
  from: unlessBlank(dateOnly()),
  to: unlessBlank(dateOnly()),
  location_id: optionalId(),
  method: unlessBlank(field.oneOf(PAYMENT_METHODS)),
  status: unlessBlank(field.oneOf(['completed', 'pending', 'failed'] as const)),
  tx_type: unlessBlank(field.oneOf(['stock_in', 'stock_out'] as const)),
  low_stock: flag(),
  limit: unlessBlank(z.coerce.number({ error: 'must be a number' }).int().min(1).max(500)),
  offset: unlessBlank(z.coerce.number({ error: 'must be a number' }).int().min(0)),
});
type ReportQuery = z.infer<typeof Query>;

function readQuery(request: { query: unknown }): ReportQuery {
  const query = parseInput(Query, request.query, 'query');
  if (query.from && query.to && query.from > query.to) {
    throw badRequest('The "from" date must not be after the "to" date.');
  }
  return query;
}

function page<T>(rows: T[], query: ReportQuery) {
  const offset = query.offset ?? 0;
  return {
    rows: query.limit === undefined ? rows.slice(offset) : rows.slice(offset, offset + query.limit),
    total: rows.length,
  };
}

const locationName = (ctx: ServiceContext, id: string) => locations(ctx).get(id)?.name ?? '';

function salesIn(ctx: ServiceContext, orgId: string, query: ReportQuery, status = 'completed') {
  return sales(ctx)
    .where({ org_id: orgId }, { orderBy: [['created_at', 'desc']] })
    .filter((sale) => status === 'any' || sale.status === status)
    .filter((sale) => !query.location_id || sale.location_id === query.location_id)
    .filter((sale) => inRange(sale.created_at, query.from, query.to));
}

const methodOf = (ctx: ServiceContext, sale: SaleRecord) => {
  const methods = [
    ...new Set(
      payments(ctx)
        .where({ sale_id: sale.id })
        .map((p) => p.method),
    ),
  ];
  return methods.length === 1 ? (methods[0] ?? '') : methods.length > 1 ? 'split' : '';
};

const average = (total: number, count: number) => (count === 0 ? 0 : Math.round(total / count));

function dashboard(ctx: ServiceContext, orgId: string, query: ReportQuery) {
  const found = salesIn(ctx, orgId, query);
  const items = found.flatMap((sale) => saleItems(ctx).where({ sale_id: sale.id }));
  const revenue = found.reduce((sum, sale) => sum + sale.total_minor, 0);
  const itemsMilli = found.reduce((sum, sale) => sum + sale.items_milli, 0);

  const byProduct = new Map<string, { name: string; revenue: number; milli: number }>();
  for (const item of items) {
    const entry = byProduct.get(item.product_id) ?? { name: item.name, revenue: 0, milli: 0 };
    entry.revenue += item.total_minor;
    entry.milli += item.quantity_milli;
    byProduct.set(item.product_id, entry);
  }
  const top = [...byProduct.values()].sort((a, b) => b.revenue - a.revenue);
  const topByQuantity = [...byProduct.values()].sort((a, b) => b.milli - a.milli)[0];

  const byDay = new Map<string, { revenue: number; count: number; milli: number }>();
  if (query.from && query.to) {
    const start = Date.parse(query.from);
    const end = Date.parse(query.to);
    if ((end - start) / DAY_MS <= 92) {
      for (let at = start; at <= end; at += DAY_MS) {
        byDay.set(new Date(at).toISOString().slice(0, 10), { revenue: 0, count: 0, milli: 0 });
      }
    }
  }
  for (const sale of [...found].reverse()) {
    const day = dayOf(sale.created_at);
    const entry = byDay.get(day) ?? { revenue: 0, count: 0, milli: 0 };
    entry.revenue += sale.total_minor;
    entry.count += 1;
    entry.milli += sale.items_milli;
    byDay.set(day, entry);
  }

  const byMethod = new Map<string, number>();
  for (const sale of found) {
    for (const payment of payments(ctx).where({ sale_id: sale.id })) {
      byMethod.set(payment.method, (byMethod.get(payment.method) ?? 0) + payment.amount_minor);
    }
  }

  const allSales = salesIn(ctx, orgId, { ...query, location_id: undefined });
  const branches = locations(ctx)
    .where({ org_id: orgId }, { orderBy: [['created_at', 'asc']] })
    .filter((location) => location.is_active)
    .map((location) => {
      const own = allSales.filter((sale) => sale.location_id === location.id);
      const total = own.reduce((sum, sale) => sum + sale.total_minor, 0);
      return {
        location_id: location.id,
        location_name: location.name,
        revenue: major(total),
        sales_count: own.length,
        items_sold: units(own.reduce((sum, sale) => sum + sale.items_milli, 0)),
        average_sale: major(average(total, own.length)),
      };
    });

  return {
    summary: {
      total_revenue: major(revenue),
      total_sales: found.length,
      average_sale: major(average(revenue, found.length)),
      items_sold: units(itemsMilli),
      top_product: topByQuantity
        ? { name: topByQuantity.name, quantity: units(topByQuantity.milli) }
        : null,
      low_stock_count: balanceRows(ctx, orgId, query.location_id).filter(
        (row) => row.low && row.product.is_active,
      ).length,
    },
    revenue_by_day: [...byDay.entries()]
      .sort(([a], [b]) => a.localeCompare(b))
      .map(([date, entry]) => ({
        date,
        revenue: major(entry.revenue),
        sales_count: entry.count,
        items_sold: units(entry.milli),
      })),
    sales_by_payment_method: [...byMethod.entries()].map(([method, amount]) => ({
      method,
      amount: major(amount),
    })),
    top_products: top.slice(0, 5).map((entry) => ({
      product_name: entry.name,
      revenue: major(entry.revenue),
      quantity: units(entry.milli),
    })),
    branch_comparison: branches,
  };
}

type Report = (ctx: ServiceContext, orgId: string, query: ReportQuery) => Record<string, unknown>[];

const REPORT_ROWS: Record<string, Report> = {
  sales: (ctx, orgId, query) =>
    salesIn(ctx, orgId, query).map((sale) => ({
      id: sale.id,
      date: sale.created_at,
      receipt_number: sale.receipt_number,
      cashier_name: nameOf(ctx, sale.cashier_id),
      items_count: units(sale.items_milli),
      subtotal: major(sale.subtotal_minor),
      discount_amount: major(sale.discount_minor),
      tax_amount: major(sale.tax_minor),
      total: major(sale.total_minor),
      payment_method: methodOf(ctx, sale),
      location_name: locationName(ctx, sale.location_id),
    })),
  'product-sales': (ctx, orgId, query) => {
    const byProduct = new Map<string, { milli: number; revenue: number; cost: number }>();
    for (const sale of salesIn(ctx, orgId, query)) {
      for (const item of saleItems(ctx).where({ sale_id: sale.id })) {
        const entry = byProduct.get(item.product_id) ?? { milli: 0, revenue: 0, cost: 0 };
        entry.milli += item.quantity_milli;
        entry.revenue += item.total_minor;
        entry.cost += mulDivRounded(item.cost_minor ?? 0, item.quantity_milli, 1000);
        byProduct.set(item.product_id, entry);
      }
    }
    return [...byProduct.entries()]
      .map(([productId, entry]) => {
        const product = products(ctx).get(productId);
        const margin = entry.revenue - entry.cost;
        return {
          product_id: productId,
          product_name: product?.name ?? '',
          sku: product?.sku ?? null,
          category_name: product?.category_id
            ? (categories(ctx).get(product.category_id)?.name ?? null)
            : null,
          quantity_sold: units(entry.milli),
          revenue: major(entry.revenue),
          cost_total: major(entry.cost),
          margin: major(margin),
          margin_percent:
            entry.revenue === 0 ? 0 : Math.round((margin / entry.revenue) * 1000) / 10,
        };
      })
      .sort((a, b) => b.revenue - a.revenue);
  },
  payments: (ctx, orgId, query) =>
    salesIn(ctx, orgId, query, 'any').flatMap((sale) =>
      payments(ctx)
        .where({ sale_id: sale.id })
        .filter((payment) => !query.method || payment.method === query.method)
        .filter((payment) => !query.status || payment.status === query.status)
        .map((payment) => ({
          id: payment.id,
          date: payment.created_at,
          receipt_number: sale.receipt_number,
          method: payment.method,
          amount: major(payment.amount_minor),
          status: payment.status,
          provider_tx_id: payment.provider_tx_id,
          location_name: locationName(ctx, sale.location_id),
        })),
    ),
  inventory: (ctx, orgId, query) =>
    balanceRows(ctx, orgId, query.location_id)
      .filter((row) => !query.low_stock || row.low)
      .map((row) => ({
        product_id: row.product.id,
        product_name: row.product.name,
        sku: row.product.sku,
        location_name: row.location.name,
        quantity: units(row.milli),
        unit: row.product.unit,
        cost_price: row.product.cost_minor === null ? null : major(row.product.cost_minor),
        stock_value: major(
          mulDivRounded(row.product.cost_minor ?? 0, Math.max(row.milli, 0), 1000),
        ),
        is_low_stock: row.low,
      })),
  'stock-movements': (ctx, orgId, query) =>
    moves(ctx)
      .where({ org_id: orgId }, { orderBy: [['created_at', 'desc']] })
      .filter((move) => !query.location_id || move.location_id === query.location_id)
      .filter((move) => !query.tx_type || move.tx_type === query.tx_type)
      .filter((move) => inRange(move.created_at, query.from, query.to))
      .map((move) => ({
        id: move.id,
        date: move.created_at,
        product_name: products(ctx).get(move.product_id)?.name ?? '',
        location_name: locationName(ctx, move.location_id),
        tx_type: move.tx_type,
        quantity: units(move.quantity_milli),
        reference_type: move.reference_type,
        user_name: nameOf(ctx, move.created_by),
        notes: move.notes,
      })),
  'cashier-performance': (ctx, orgId, query) => {
    const byCashier = new Map<string, SaleRecord[]>();
    for (const sale of salesIn(ctx, orgId, query, 'any')) {
      byCashier.set(sale.cashier_id, [...(byCashier.get(sale.cashier_id) ?? []), sale]);
    }
    return [...byCashier.entries()]
      .map(([cashierId, own]) => {
        const done = own.filter((sale) => sale.status === 'completed');
        const revenue = done.reduce((sum, sale) => sum + sale.total_minor, 0);
        return {
          cashier_id: cashierId,
          cashier_name: nameOf(ctx, cashierId),
          total_sales: done.length,
          total_revenue: major(revenue),
          total_items: units(done.reduce((sum, sale) => sum + sale.items_milli, 0)),
          average_sale: major(average(revenue, done.length)),
          total_discounts: major(done.reduce((sum, sale) => sum + sale.discount_minor, 0)),
          voided_sales: own.length - done.length,
        };
      })
      .sort((a, b) => b.total_revenue - a.total_revenue);
  },
};

export function reportRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(`${BASE}/reports/dashboard`, REPORTS, async (request) =>
    dashboard(ctx, currentMembership(request).org_id, readQuery(request)),
  );
  for (const [name, rows] of Object.entries(REPORT_ROWS)) {
    app.get<{ Params: OrgParams }>(`${BASE}/reports/${name}`, REPORTS, async (request) => {
      const query = readQuery(request);
      return page(rows(ctx, currentMembership(request).org_id, query), query);
    });
  }
}
