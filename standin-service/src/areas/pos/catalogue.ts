import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { money, unlessBlank } from './inputs.ts';
import {
  FEATURE_FLAGS,
  categories,
  configs,
  configView,
  productOf,
  productView,
  products,
  type Features,
  type ProductRecord,
} from './records.ts';

// The organisation's till settings, its product categories and its product catalogue.

export const BASE = '/orgs/:orgId';
type OrgParams = { orgId: string };
type ProductParams = OrgParams & { productId: string };

const UNITS = [
  'pcs',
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
  'bundle',
  'pack',
  'box',
  'carton',
  'crate',
  'dozen',
  'pair',
  'set',
  'roll',
  'sheet',
  'bag',
  'sack',
  'bottle',
  'can',
  'jar',
  'tin',
  'sachet',
  'plate',
  'cup',
  'serving',
  'slice',
  'unit',
  'other',
] as const;

/** A rate as a fraction (0.18), sent as a number or numeric text; kept in basis points. */
const taxRate = () =>
  z
    .union([z.number(), z.string()], { error: 'must be a number such as 0.18' })
    .transform((value, context) => {
      const rate = typeof value === 'number' ? value : Number(value.trim() === '' ? NaN : value);
      if (!Number.isFinite(rate)) {
        context.addIssue({ code: 'custom', message: 'must be a number such as 0.18' });
        return z.NEVER;
      }
      if (rate < 0 || rate >= 1) {
        context.addIssue({ code: 'custom', message: 'must be from 0 up to (not including) 1' });
        return z.NEVER;
      }
      const bp = rate * 10_000;
      if (Math.abs(bp - Math.round(bp)) > 1e-6) {
        context.addIssue({ code: 'custom', message: 'must have at most four decimals' });
        return z.NEVER;
      }
      return Math.round(bp);
    });

const ConfigBody = z.object({
  mode: field.oneOf(['simple', 'full'] as const),
  currency: field.text(10).default('TZS'),
  tax_rate: taxRate(),
  tax_inclusive: z.boolean({ error: 'must be true or false' }).default(true),
  features: z
    .partialRecord(z.enum(FEATURE_FLAGS), z.boolean({ error: 'must be true or false' }), {
      error: 'must be an object of true or false flags',
    })
    .default({}),
});

const ProductFields = z.object({
  name: field.text(200),
  category_id: z
    .preprocess((value) => (value === '' ? null : value), field.id().nullable())
    .optional(),
  sku: field.clearableText(100),
  barcode: field.clearableText(100),
  unit_price: money('positive'),
  cost_price: money().nullable().optional(),
  unit: field.oneOf(UNITS).default('pcs'),
  description: field.clearableText(2000),
  image_url: z
    .string()
    .trim()
    .max(7_000_000, 'is too large (at most about 5 MB)')
    .regex(/^(https?:\/\/\S+|data:image\/(jpeg|png|webp);base64,[A-Za-z0-9+/=]+)$/i, {
      message: 'must be an http(s) address or a JPEG, PNG or WebP picture',
    })
    .nullable()
    .optional(),
  is_active: z.boolean({ error: 'must be true or false' }).optional(),
  low_stock_threshold: z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .min(0, 'must be 0 or more')
    .max(1_000_000, 'must be at most 1,000,000')
    .optional(),
});
const ActiveOnly = z.object({ is_active: z.boolean({ error: 'must be true or false' }) });
const ProductQuery = z.object({
  q: unlessBlank(field.optionalText(200)),
  active_only: unlessBlank(z.enum(['true', 'false'], { error: 'must be true or false' })),
  category_id: unlessBlank(field.id()),
  limit: unlessBlank(
    z.coerce.number({ error: 'must be a number' }).int('must be a whole number').min(1).max(1000),
  ),
});

const blankToNull = (value: string | null | undefined) =>
  value === undefined || value === null || value === '' ? null : value;

function checkCategory(ctx: ServiceContext, orgId: string, categoryId: string | null | undefined) {
  if (!categoryId) return null;
  const category = categories(ctx).get(categoryId);
  if (!category || category.org_id !== orgId) {
    throw badRequest('The field "category_id" names no category of this organization.');
  }
  return category.id;
}

/**
 * The stored fields a product's form sets; `current` (the product being edited) keeps its active
 * flag and low-stock threshold where the form leaves them out.
 */
function productFields(
  ctx: ServiceContext,
  orgId: string,
  body: z.infer<typeof ProductFields>,
  current: Pick<ProductRecord, 'is_active' | 'low_stock_threshold'> = {
    is_active: true,
    low_stock_threshold: 5,
  },
) {
  return {
    name: body.name,
    category_id: checkCategory(ctx, orgId, body.category_id),
    sku: blankToNull(body.sku),
    barcode: blankToNull(body.barcode),
    price_minor: body.unit_price,
    cost_minor: body.cost_price ?? null,
    unit: body.unit,
    description: blankToNull(body.description),
    image_url: blankToNull(body.image_url),
    is_active: body.is_active ?? current.is_active,
    low_stock_threshold: body.low_stock_threshold ?? current.low_stock_threshold,
  };
}

function checkBarcode(ctx: ServiceContext, orgId: string, barcode: string | null, self?: string) {
  if (barcode === null) return;
  const taken = products(ctx).first({ org_id: orgId, barcode });
  if (taken && taken.id !== self) {
    throw badRequest(`The barcode ${barcode} already belongs to ${taken.name}.`);
  }
}

export function catalogueRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(`${BASE}/config`, inOrg('member'), async (request) => {
    const config = configs(ctx).get(currentMembership(request).org_id);
    if (!config) throw notFound('The point of sale is not set up for this organization yet.');
    return configView(config);
  });

  app.put<{ Params: OrgParams }>(`${BASE}/config`, inOrg('pos.config.write'), async (request) => {
    const body = parseInput(ConfigBody, request.body);
    const features = Object.fromEntries(
      FEATURE_FLAGS.map((flag) => [flag, body.features[flag] ?? false]),
    ) as Features;
    const saved = configs(ctx).put({
      id: currentMembership(request).org_id,
      mode: body.mode,
      currency: body.currency,
      tax_bp: body.tax_rate,
      tax_inclusive: body.tax_inclusive,
      features,
    });
    return configView(saved);
  });

  app.get<{ Params: OrgParams }>(`${BASE}/categories`, inOrg('member'), async (request) =>
    categories(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .map((category) => ({ id: category.id, name: category.name })),
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/categories`,
    inOrg('pos.products.write'),
    async (request, reply) => {
      const body = parseInput(z.object({ name: field.text(100) }), request.body);
      const category = categories(ctx).insert({
        id: ctx.store.newId(),
        org_id: currentMembership(request).org_id,
        name: body.name,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send({ id: category.id, name: category.name });
    },
  );

  app.get<{ Params: OrgParams }>(`${BASE}/products`, inOrg('member'), async (request) => {
    const query = parseInput(ProductQuery, request.query, 'query');
    const needle = query.q?.toLowerCase();
    const found = products(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .filter((product) => query.active_only !== 'true' || product.is_active)
      .filter((product) => !query.category_id || product.category_id === query.category_id)
      .filter(
        (product) =>
          !needle ||
          [product.name, product.sku ?? '', product.barcode ?? ''].some((text) =>
            text.toLowerCase().includes(needle),
          ),
      );
    const shown = query.limit === undefined ? found : found.slice(0, query.limit);
    return { products: shown.map((product) => productView(ctx, product)), total: found.length };
  });

  app.get<{ Params: OrgParams & { code: string } }>(
    `${BASE}/products/barcode/:code`,
    inOrg('member'),
    async (request) => {
      const product = products(ctx).first({
        org_id: currentMembership(request).org_id,
        barcode: request.params.code,
      });
      if (!product) throw notFound(`No product has the barcode ${request.params.code}.`);
      return productView(ctx, product);
    },
  );

  app.get<{ Params: ProductParams }>(
    `${BASE}/products/:productId`,
    inOrg('member'),
    async (request) =>
      productView(ctx, productOf(ctx, currentMembership(request).org_id, request.params.productId)),
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/products`,
    inOrg('pos.products.write'),
    async (request, reply) => {
      const body = parseInput(ProductFields, request.body);
      const orgId = currentMembership(request).org_id;
      const barcode = blankToNull(body.barcode);
      checkBarcode(ctx, orgId, barcode);
      const product = products(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        ...productFields(ctx, orgId, body),
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(productView(ctx, product));
    },
  );

  app.put<{ Params: ProductParams }>(
    `${BASE}/products/:productId`,
    inOrg('pos.products.write'),
    async (request) => {
      const orgId = currentMembership(request).org_id;
      const product = productOf(ctx, orgId, request.params.productId);
      const raw = (request.body ?? {}) as Record<string, unknown>;
      if (Object.keys(raw).length === 1 && 'is_active' in raw) {
        const { is_active } = parseInput(ActiveOnly, raw);
        return productView(ctx, products(ctx).update(product.id, { is_active }));
      }
      const body = parseInput(ProductFields, raw);
      const barcode = blankToNull(body.barcode);
      checkBarcode(ctx, orgId, barcode, product.id);
      const updated = products(ctx).update(product.id, productFields(ctx, orgId, body, product));
      return productView(ctx, updated);
    },
  );

  // Sales and stock moves keep naming the product, so it is deactivated rather than removed.
  app.delete<{ Params: ProductParams }>(
    `${BASE}/products/:productId`,
    inOrg('pos.products.write'),
    async (request, reply) => {
      const product = productOf(ctx, currentMembership(request).org_id, request.params.productId);
      products(ctx).update(product.id, { is_active: false });
      return reply.code(204).send();
    },
  );
}
