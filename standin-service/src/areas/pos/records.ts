import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';
import { userRecords } from '../../core/users.ts';

// The stored shapes of the point of sale. Money is kept in whole minor units (hundredths of the
// currency) and quantities in thousandths of a unit, so that sums never drift; both go out on the
// wire as plain numbers of currency units and of units.

export const PAYMENT_METHODS = ['cash', 'mpesa', 'airtel_money', 'tigo_pesa'] as const;
export type PaymentMethod = (typeof PAYMENT_METHODS)[number];
export const FEATURE_FLAGS = [
  'barcode_scanning',
  'batch_expiry_tracking',
  'multi_branch',
  'customer_loyalty',
  'advanced_reporting',
  'thermal_printing',
  'allow_negative_stock',
  'transfer_requires_acceptance',
] as const;
export type Features = Record<(typeof FEATURE_FLAGS)[number], boolean>;

/** Units sold by weight or measure take fractions; every other unit is counted whole. */
export const MEASURED_UNITS = new Set([
  'kg',
  'g',
  'mg',
  'litre',
  'ml',
  'gallon',
  'metre',
  'cm',
  'mm',
  'inch',
  'ft',
]);

export const STOCK_IN_REFERENCES = ['purchase', 'return_customer', 'opening'] as const;
export const STOCK_OUT_REFERENCES = ['damage', 'return_supplier'] as const;
export const REFERENCE_TYPES = [
  ...STOCK_IN_REFERENCES,
  ...STOCK_OUT_REFERENCES,
  'sale',
  'transfer',
  'adjustment',
] as const;
export type ReferenceType = (typeof REFERENCE_TYPES)[number];

export interface ConfigRecord {
  /** The organisation's id. */
  id: string;
  mode: 'simple' | 'full';
  currency: string;
  /** Basis points of the rate: 1800 is 18 %. */
  tax_bp: number;
  tax_inclusive: boolean;
  features: Features;
}

export interface CategoryRecord {
  id: string;
  org_id: string;
  name: string;
  created_at: string;
}

export interface ProductRecord {
  id: string;
  org_id: string;
  name: string;
  category_id: string | null;
  sku: string | null;
  barcode: string | null;
  price_minor: number;
  cost_minor: number | null;
  unit: string;
  description: string | null;
  image_url: string | null;
  is_active: boolean;
  low_stock_threshold: number;
  created_at: string;
}

export interface LocationRecord {
  id: string;
  org_id: string;
  name: string;
  address: string | null;
  is_warehouse: boolean;
  is_active: boolean;
  is_default: boolean;
  created_at: string;
}

export interface StaffRecord {
  /** org id + ":" + user id */
  id: string;
  org_id: string;
  user_id: string;
  pos_role: 'admin' | 'supervisor' | 'inventory_manager' | 'cashier' | null;
  location_ids: string[];
}

export interface SaleRecord {
  id: string;
  org_id: string;
  receipt_number: string;
  location_id: string;
  cashier_id: string;
  status: 'completed' | 'voided';
  subtotal_minor: number;
  discount_minor: number;
  tax_minor: number;
  tax_bp: number;
  tax_inclusive: boolean;
  total_minor: number;
  items_milli: number;
  created_at: string;
}

export interface SaleItemRecord {
  id: string;
  org_id: string;
  sale_id: string;
  product_id: string;
  name: string;
  price_minor: number;
  cost_minor: number | null;
  quantity_milli: number;
  discount_minor: number;
  total_minor: number;
  created_at: string;
}

export interface PaymentRecord {
  id: string;
  org_id: string;
  sale_id: string;
  method: PaymentMethod;
  amount_minor: number;
  status: 'completed' | 'pending' | 'failed';
  provider_tx_id: string | null;
  created_at: string;
}

/** One line of the stock ledger: every balance is the sum of these. */
export interface MoveRecord {
  id: string;
  org_id: string;
  location_id: string;
  product_id: string;
  tx_type: 'stock_in' | 'stock_out';
  quantity_milli: number;
  reference_type: ReferenceType;
  reference_id: string | null;
  created_by: string;
  notes: string | null;
  created_at: string;
}

export interface TransferRecord {
  id: string;
  org_id: string;
  from_location_id: string;
  to_location_id: string;
  status: 'pending' | 'completed' | 'cancelled';
  notes: string | null;
  created_by: string;
  created_at: string;
  completed_at: string | null;
}

export interface TransferItemRecord {
  id: string;
  org_id: string;
  transfer_id: string;
  product_id: string;
  quantity_milli: number;
  created_at: string;
}

export interface DiscrepancyRecord {
  id: string;
  org_id: string;
  transfer_id: string;
  product_id: string;
  sent_milli: number;
  received_milli: number;
  reason: string | null;
  status: 'unresolved' | 'resolved';
  created_at: string;
  resolved_at: string | null;
  resolved_by: string | null;
  resolution_notes: string | null;
}

export interface CounterRecord {
  /** The organisation's id. */
  id: string;
  last_number: number;
}

const byOrg = { indexes: [['org_id', 'created_at']] as never };

export const configs = (ctx: ServiceContext) => ctx.store.collection<ConfigRecord>('pos_config');
export const categories = (ctx: ServiceContext) =>
  ctx.store.collection<CategoryRecord>('pos_categories', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
    unique: [{ fields: ['org_id', 'name'], message: 'A category with this name already exists.' }],
  });
export const products = (ctx: ServiceContext) =>
  ctx.store.collection<ProductRecord>('pos_products', {
    indexes: [
      ['org_id', 'name'],
      ['org_id', 'barcode'],
    ],
  });
export const locations = (ctx: ServiceContext) =>
  ctx.store.collection<LocationRecord>('pos_locations', byOrg);
export const staff = (ctx: ServiceContext) => ctx.store.collection<StaffRecord>('pos_staff');
export const sales = (ctx: ServiceContext) => ctx.store.collection<SaleRecord>('pos_sales', byOrg);
export const saleItems = (ctx: ServiceContext) =>
  ctx.store.collection<SaleItemRecord>('pos_sale_items', {
    indexes: [['sale_id'], ['org_id', 'created_at']],
  });
export const payments = (ctx: ServiceContext) =>
  ctx.store.collection<PaymentRecord>('pos_payments', {
    indexes: [['sale_id'], ['org_id', 'created_at']],
  });
export const moves = (ctx: ServiceContext) =>
  ctx.store.collection<MoveRecord>('pos_stock_moves', byOrg);
export const transfers = (ctx: ServiceContext) =>
  ctx.store.collection<TransferRecord>('pos_transfers', byOrg);
export const transferItems = (ctx: ServiceContext) =>
  ctx.store.collection<TransferItemRecord>('pos_transfer_items', {
    indexes: [['transfer_id']],
  });
export const discrepancies = (ctx: ServiceContext) =>
  ctx.store.collection<DiscrepancyRecord>('pos_discrepancies', byOrg);
export const counters = (ctx: ServiceContext) =>
  ctx.store.collection<CounterRecord>('pos_receipt_counters');

/** Minor units as currency units on the wire. */
export const major = (minor: number): number => minor / 100;
/** Thousandths of a unit as units on the wire. */
export const units = (milli: number): number => milli / 1000;
/** A user's display name, else username, else the start of the id. */
export function nameOf(ctx: ServiceContext, userId: string | null): string | null {
  if (!userId) return null;
  const user = userRecords(ctx.store).get(userId);
  return user ? user.display_name || user.username : userId.slice(0, 8);
}

export function productOf(ctx: ServiceContext, orgId: string, productId: string): ProductRecord {
  const product = products(ctx).get(productId);
  if (!product || product.org_id !== orgId) {
    throw notFound('No product of this organization has this id.');
  }
  return product;
}

export function locationOf(ctx: ServiceContext, orgId: string, locationId: string): LocationRecord {
  const location = locations(ctx).get(locationId);
  if (!location || location.org_id !== orgId) {
    throw notFound('No location of this organization has this id.');
  }
  return location;
}

export function productView(ctx: ServiceContext, product: ProductRecord) {
  return {
    id: product.id,
    name: product.name,
    category_id: product.category_id,
    category_name: product.category_id
      ? (categories(ctx).get(product.category_id)?.name ?? null)
      : null,
    sku: product.sku,
    barcode: product.barcode,
    unit_price: major(product.price_minor),
    cost_price: product.cost_minor === null ? null : major(product.cost_minor),
    unit: product.unit,
    description: product.description,
    image_url: product.image_url,
    is_active: product.is_active,
    low_stock_threshold: product.low_stock_threshold,
  };
}

export function locationView(location: LocationRecord) {
  return {
    id: location.id,
    name: location.name,
    address: location.address,
    is_warehouse: location.is_warehouse,
    is_active: location.is_active,
    is_default: location.is_default,
  };
}

export function configView(config: ConfigRecord) {
  return {
    mode: config.mode,
    currency: config.currency,
    tax_rate: config.tax_bp / 10_000,
    tax_inclusive: config.tax_inclusive,
    features: config.features,
  };
}

/** a x b / den rounded to the nearest whole number, halves up, for non-negative integers. */
export function mulDivRounded(a: number, b: number, den: number): number {
  const n = BigInt(a) * BigInt(b);
  const d = BigInt(den);
  return Number((2n * n + d) / (2n * d));
}

/**
 * The tax of a sale's net amount (minor units) at a rate in basis points: inside the amount when
 * prices include tax (net of tax = round(amount / (1 + r))), added to it otherwise (tax =
 * round(amount x r), due = amount + tax). Both round to whole currency units, halves up.
 */
export function taxOf(netMinor: number, taxBp: number, inclusive: boolean) {
  if (taxBp <= 0 || netMinor <= 0) return { tax: 0, total: netMinor };
  if (inclusive) {
    const base = mulDivRounded(netMinor, 100, 10_000 + taxBp) * 100;
    return { tax: netMinor - base, total: netMinor };
  }
  const tax = mulDivRounded(netMinor, taxBp, 1_000_000) * 100;
  return { tax, total: netMinor + tax };
}
