import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { members } from '../organizations.ts';
import { addMove } from './ledger.ts';
import { categories, configs, locations, products } from './records.ts';

// Control calls of the point of sale: a large catalogue in one go, for benchmarks and load tests.

const BRANDS = ['Azam', 'Bakhresa', 'Kilimo', 'Pwani', 'Safari', 'Tanga', 'Mbeya', 'Zanzi'];
const GOODS = [
  'Mango Juice',
  'Orange Squash',
  'Drinking Water',
  'Black Tea',
  'Instant Coffee',
  'Maize Flour',
  'Wheat Flour',
  'Basmati Rice',
  'Sugar',
  'Cooking Oil',
  'Bar Soap',
  'Washing Powder',
  'Toothpaste',
  'Biscuits',
  'Peanut Butter',
  'Tomato Sauce',
  'Exercise Book',
  'Ballpoint Pen',
  'Candles',
  'Matchbox',
];
const SIZES = ['100g', '250g', '500g', '1kg', '2kg', '5kg', '330ml', '500ml', '1L', '5L'];

const CatalogueBody = z.object({
  org_id: field.id().optional(),
  count: z.number().int().min(1).max(50_000),
  /** Whole units put in stock at the organisation's default location for each product. */
  opening_stock: z.number().int().min(0).max(1_000_000).default(10),
});

export function posControlRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/control/pos/catalogue', async (request, reply) => {
    const body = parseInput(CatalogueBody, request.body);
    const config =
      body.org_id === undefined ? configs(ctx).all()[0] : configs(ctx).get(body.org_id);
    if (!config) throw notFound('No organisation has a point of sale; seed the demo first.');
    const orgId = config.id;
    const place =
      locations(ctx).first({ org_id: orgId, is_default: true }) ??
      locations(ctx).first({ org_id: orgId });
    const shelves = categories(ctx).where({ org_id: orgId });
    const owner = members(ctx).first({ org_id: orgId, role: 'admin' });
    if (!owner) throw notFound('The organisation has no admin to record the opening stock.');
    const started = performance.now();
    const already = products(ctx).where({ org_id: orgId }).length;
    ctx.store.transaction(() => {
      for (let index = 0; index < body.count; index += 1) {
        const number = already + index + 1;
        const name = [
          BRANDS[index % BRANDS.length],
          GOODS[Math.floor(index / BRANDS.length) % GOODS.length],
          SIZES[Math.floor(index / (BRANDS.length * GOODS.length)) % SIZES.length],
          `#${String(number)}`,
        ].join(' ');
        const price = 500 + ((index * 37) % 200) * 50;
        const product = products(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          name,
          category_id: shelves[index % Math.max(shelves.length, 1)]?.id ?? null,
          sku: `SKU-${String(number).padStart(6, '0')}`,
          barcode: `690${String(number).padStart(10, '0')}`,
          price_minor: price * 100,
          cost_minor: Math.round(price * 0.7) * 100,
          unit: 'pcs',
          description: null,
          image_url: null,
          is_active: true,
          low_stock_threshold: 5,
          created_at: ctx.clock.iso(),
        });
        if (place && body.opening_stock > 0) {
          addMove(ctx, {
            org_id: orgId,
            location_id: place.id,
            product_id: product.id,
            tx_type: 'stock_in',
            quantity_milli: body.opening_stock * 1000,
            reference_type: 'opening',
            reference_id: null,
            created_by: owner.user_id,
            notes: 'Opening stock',
          });
        }
      }
    });
    return reply.code(201).send({
      org_id: orgId,
      location_id: place?.id ?? null,
      inserted: body.count,
      duration_ms: Math.round(performance.now() - started),
    });
  });
}
