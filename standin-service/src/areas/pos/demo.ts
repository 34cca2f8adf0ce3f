import type { ServiceContext } from '../../core/context.ts';
import { members } from '../organizations.ts';
import { addMove } from './ledger.ts';
import {
  FEATURE_FLAGS,
  categories,
  configs,
  counters,
  locations,
  payments,
  products,
  saleItems,
  sales,
  taxOf,
  type Features,
  type PaymentMethod,
} from './records.ts';
import { PRESETS, setStaff } from './staff.ts';

// The demo shop of Acme: three locations (the main shop, a branch and a warehouse), a small
// catalogue with opening stock, neema as the main shop's cashier, baraka as a supervisor, and a
// few sales over the last days so the dashboard and reports have something to show.

type Person = 'amina' | 'baraka' | 'neema';
const DAY_MS = 24 * 60 * 60 * 1000;

const CATALOGUE: [string, string, string, string, number, number, string, number][] = [
  // name, category, sku, barcode, price, cost, unit, opening stock at the main shop
  ['Azam Mango Juice 1L', 'Beverages', 'BEV-001', '6201234500011', 3500, 2600, 'bottle', 40],
  ['Kilimanjaro Water 500ml', 'Beverages', 'BEV-002', '6201234500028', 800, 500, 'bottle', 120],
  ['Chai Bora Tea 100g', 'Beverages', 'BEV-003', '6201234500035', 2500, 1800, 'pack', 30],
  ['Sembe Maize Flour 2kg', 'Groceries', 'GRO-001', '6201234500042', 4500, 3700, 'bag', 25],
  ['Rice (loose)', 'Groceries', 'GRO-002', '6201234500059', 3200, 2500, 'kg', 60],
  ['Cooking Oil 1L', 'Groceries', 'GRO-003', '6201234500066', 6500, 5200, 'bottle', 3],
  ['Bar Soap', 'Household', 'HOU-001', '6201234500073', 1200, 800, 'pcs', 50],
  ['Washing Powder 500g', 'Household', 'HOU-002', '6201234500080', 3000, 2200, 'pack', 18],
];

const SALES: { daysAgo: number; by: Person; lines: [number, number][]; method: PaymentMethod }[] = [
  {
    daysAgo: 3,
    by: 'neema',
    lines: [
      [0, 2],
      [6, 3],
    ],
    method: 'cash',
  },
  {
    daysAgo: 2,
    by: 'neema',
    lines: [
      [3, 1],
      [1, 6],
    ],
    method: 'mpesa',
  },
  { daysAgo: 1, by: 'baraka', lines: [[7, 2]], method: 'airtel_money' },
  {
    daysAgo: 1,
    by: 'neema',
    lines: [
      [2, 1],
      [4, 2],
    ],
    method: 'cash',
  },
];

export function seedDemoPos(ctx: ServiceContext, orgId: string, people: Record<Person, string>) {
  const features = Object.fromEntries(
    FEATURE_FLAGS.map((flag) => [
      flag,
      flag === 'multi_branch' || flag === 'transfer_requires_acceptance',
    ]),
  ) as Features;
  configs(ctx).put({
    id: orgId,
    mode: 'full',
    currency: 'TZS',
    tax_bp: 1800,
    tax_inclusive: true,
    features,
  });
  const now = ctx.clock.now();
  const at = (msAgo: number) => new Date(now - msAgo).toISOString();
  const place = (
    name: string,
    address: string | null,
    warehouse: boolean,
    isDefault: boolean,
    order: number,
  ) =>
    locations(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      name,
      address,
      is_warehouse: warehouse,
      is_active: true,
      is_default: isDefault,
      created_at: at(30 * DAY_MS - order * 1000),
    });
  const main = place('Main Shop', 'Samora Avenue, Dar es Salaam', false, true, 0);
  const branch = place('Kariakoo Branch', 'Msimbazi Street, Kariakoo', false, false, 1);
  const warehouse = place('Central Warehouse', 'Pugu Road, Dar es Salaam', true, false, 2);

  const categoryIds = new Map<string, string>();
  for (const name of ['Beverages', 'Groceries', 'Household']) {
    const category = categories(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      name,
      created_at: at(30 * DAY_MS),
    });
    categoryIds.set(name, category.id);
  }
  const seeded = CATALOGUE.map(([name, category, sku, barcode, price, cost, unit, opening]) => {
    const product = products(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      name,
      category_id: categoryIds.get(category) ?? null,
      sku,
      barcode,
      price_minor: price * 100,
      cost_minor: cost * 100,
      unit,
      description: null,
      image_url: null,
      is_active: true,
      low_stock_threshold: 5,
      created_at: at(30 * DAY_MS),
    });
    for (const [location, milli] of [
      [main.id, opening * 1000],
      [branch.id, Math.floor(opening / 2) * 1000],
      [warehouse.id, opening * 4000],
    ] as const) {
      addMove(ctx, {
        org_id: orgId,
        location_id: location,
        product_id: product.id,
        tx_type: 'stock_in',
        quantity_milli: milli,
        reference_type: 'opening',
        reference_id: null,
        created_by: people.amina,
        notes: 'Opening stock',
        created_at: at(30 * DAY_MS),
      });
    }
    return product;
  });

  for (const [member, preset, places] of [
    [people.neema, 'cashier', [main.id]],
    [people.baraka, 'supervisor', []],
  ] as const) {
    const record = members(ctx).get(`${orgId}:${member}`);
    if (record) setStaff(ctx, record, PRESETS[preset], places);
  }

  SALES.forEach((entry, index) => {
    const when = at(entry.daysAgo * DAY_MS);
    const lines = entry.lines.map(([productIndex, count]) => {
      const product = seeded[productIndex];
      if (!product) throw new Error('The demo sale names a missing product.');
      return { product, milli: count * 1000, total: product.price_minor * count };
    });
    const net = lines.reduce((sum, line) => sum + line.total, 0);
    const { tax, total } = taxOf(net, 1800, true);
    const sale = sales(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      receipt_number: `R-${String(index + 1).padStart(6, '0')}`,
      location_id: main.id,
      cashier_id: people[entry.by],
      status: 'completed',
      subtotal_minor: net,
      discount_minor: 0,
      tax_minor: tax,
      tax_bp: 1800,
      tax_inclusive: true,
      total_minor: total,
      items_milli: lines.reduce((sum, line) => sum + line.milli, 0),
      created_at: when,
    });
    for (const line of lines) {
      saleItems(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        sale_id: sale.id,
        product_id: line.product.id,
        name: line.product.name,
        price_minor: line.product.price_minor,
        cost_minor: line.product.cost_minor,
        quantity_milli: line.milli,
        discount_minor: 0,
        total_minor: line.total,
        created_at: when,
      });
      addMove(ctx, {
        org_id: orgId,
        location_id: main.id,
        product_id: line.product.id,
        tx_type: 'stock_out',
        quantity_milli: line.milli,
        reference_type: 'sale',
        reference_id: sale.id,
        created_by: people[entry.by],
        notes: `Receipt ${sale.receipt_number}`,
        created_at: when,
      });
    }
    payments(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      sale_id: sale.id,
      method: entry.method,
      amount_minor: total,
      status: 'completed',
      provider_tx_id: entry.method === 'cash' ? null : `TX${String(8_000_000 + index)}`,
      created_at: when,
    });
  });
  counters(ctx).put({ id: orgId, last_number: SALES.length });
}
