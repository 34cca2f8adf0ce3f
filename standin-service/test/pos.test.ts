import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import {
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser as User,
} from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

const call = orgCaller(() => service, 'pos', '/orgs');

/** Acme (amina admin, neema a cashier at the shop) with a shop, a store room, two products in stock. */
async function shop(config: { tax_rate: number; tax_inclusive: boolean }) {
  const { amina, neema, zawadi, orgId, otherOrgId } = await seedAcme(service, ['neema']);
  await call(orgId, amina, 'PUT', '/config', { mode: 'simple', ...config }, 200);
  const shopId = (await call(orgId, amina, 'POST', '/inventory/locations', { name: 'Shop' }, 201))
    .body.id;
  const roomId = (
    await call(
      orgId,
      amina,
      'POST',
      '/inventory/locations',
      { name: 'Store room', is_warehouse: true },
      201,
    )
  ).body.id;
  const soap = (
    await call(orgId, amina, 'POST', '/products', { name: 'Soap', unit_price: 1000.1 }, 201)
  ).body;
  const rice = (
    await call(
      orgId,
      amina,
      'POST',
      '/products',
      { name: 'Rice', unit_price: 0.2, unit: 'kg', cost_price: 0.1 },
      201,
    )
  ).body;
  await call(
    orgId,
    amina,
    'POST',
    '/inventory/stock-in',
    {
      location_id: shopId,
      reference_type: 'opening',
      items: [
        { product_id: soap.id, quantity: 10 },
        { product_id: rice.id, quantity: 5.5 },
      ],
    },
    200,
  );
  await call(
    orgId,
    amina,
    'PUT',
    `/pos/staff/${neema.id}`,
    {
      permissions: ['pos.sales.read', 'pos.sales.write', 'pos.products.read', 'pos.inventory.read'],
      location_ids: [shopId],
    },
    200,
  );
  return { amina, neema, zawadi, orgId, otherOrgId, shopId, roomId, soap, rice };
}

async function onHand(orgId: string, user: User, locationId: string) {
  const { body } = await call(
    orgId,
    user,
    'GET',
    `/inventory/balance?location_id=${locationId}`,
    undefined,
    200,
  );
  return Object.fromEntries(
    (body.balances as { product_name: string; quantity: number }[]).map((row) => [
      row.product_name,
      row.quantity,
    ]),
  );
}

describe('point-of-sale sales', () => {
  test('a sale takes its stock and shows in the reports, its VAT added on top', async () => {
    const s = await shop({ tax_rate: 0.18, tax_inclusive: false });
    // 2 x 1000.10 + 1.5 kg x 0.20 = 2000.50; VAT round(2000.50 x 0.18) = 360; due 2360.50.
    const { body } = await call(
      s.orgId,
      s.neema,
      'POST',
      '/sales',
      {
        items: [
          { product_id: s.soap.id, quantity: 2 },
          { product_id: s.rice.id, quantity: 1.5 },
        ],
        payments: [{ method: 'cash', amount: 2360.5 }],
        location_id: s.shopId,
      },
      201,
    );
    assert.equal(body.sale.total, 2360.5);
    const receipt = (
      await call(s.orgId, s.neema, 'GET', `/sales/${body.sale.id}/receipt`, undefined, 200)
    ).body;
    assert.deepEqual(
      [receipt.subtotal, receipt.tax_amount, receipt.total, receipt.payments],
      [2000.5, 360, 2360.5, [{ method: 'cash', amount: 2360.5 }]],
    );
    assert.deepEqual(await onHand(s.orgId, s.amina, s.shopId), { Rice: 4, Soap: 8 });

    const report = (await call(s.orgId, s.amina, 'GET', '/reports/sales?limit=25', undefined, 200))
      .body;
    assert.equal(report.total, 1);
    assert.equal(report.rows[0].total, 2360.5);
    assert.equal(report.rows[0].cashier_name, 'neema');
    const products = (await call(s.orgId, s.amina, 'GET', '/reports/product-sales', undefined, 200))
      .body;
    assert.deepEqual(
      products.rows.map((row: { product_name: string; quantity_sold: number; margin: number }) => [
        row.product_name,
        row.quantity_sold,
        row.margin,
      ]),
      [
        ['Soap', 2, 2000.2],
        ['Rice', 1.5, 0.15],
      ],
    );
    const moves = (
      await call(
        s.orgId,
        s.amina,
        'GET',
        '/reports/stock-movements?tx_type=stock_out',
        undefined,
        200,
      )
    ).body;
    assert.equal(moves.total, 2);
    const dashboard = (await call(s.orgId, s.amina, 'GET', '/reports/dashboard', undefined, 200))
      .body;
    assert.deepEqual([dashboard.summary.total_revenue, dashboard.summary.total_sales], [2360.5, 1]);
  });

  test('inclusive prices keep the total and split out the tax', async () => {
    const s = await shop({ tax_rate: 0.18, tax_inclusive: true });
    await call(
      s.orgId,
      s.amina,
      'PUT',
      `/products/${s.soap.id}`,
      { name: 'Soap', unit_price: 11800 },
      200,
    );
    const { body } = await call(
      s.orgId,
      s.neema,
      'POST',
      '/sales',
      {
        items: [{ product_id: s.soap.id, quantity: 1 }],
        payments: [{ method: 'mpesa', amount: 11800 }],
        location_id: s.shopId,
      },
      201,
    );
    assert.deepEqual([body.sale.total, body.sale.tax_amount], [11800, 1800]);
  });

  test('a refused sale writes nothing', async () => {
    const s = await shop({ tax_rate: 0, tax_inclusive: true });
    const line = (quantity: unknown, product = s.soap.id) => [{ product_id: product, quantity }];
    const cases: [string, unknown, RegExp, User?][] = [
      [
        'more than on hand',
        { items: line(11), payments: [{ method: 'cash', amount: 11001.1 }] },
        /Insufficient stock of Soap at Shop \(available: 10\)/,
      ],
      [
        'a fraction of a counted unit',
        { items: line(1.5), payments: [{ method: 'cash', amount: 1500.15 }] },
        /must be a whole number/,
      ],
      [
        'a negative quantity',
        { items: line(-1), payments: [{ method: 'cash', amount: 1 }] },
        /greater than 0/,
      ],
      [
        'a quantity that is not a number',
        { items: line('2'), payments: [{ method: 'cash', amount: 1 }] },
        /must be a number/,
      ],
      [
        'a huge amount',
        { items: line(1), payments: [{ method: 'cash', amount: 1e15 }] },
        /at most/,
      ],
      [
        'payments short of the total',
        { items: line(1), payments: [{ method: 'cash', amount: 1000 }] },
        /add up to 1000 but the sale comes to 1000.1/,
      ],
      [
        'a product of no one',
        { items: line(1, 'nope'), payments: [{ method: 'cash', amount: 1 }] },
        /No product/,
      ],
      [
        'a location not assigned',
        { items: line(1), payments: [{ method: 'cash', amount: 1000.1 }], location_id: s.roomId },
        /not assigned to Store room/,
        s.neema,
      ],
    ];
    for (const [name, body, message, user] of cases) {
      const answer = await call(s.orgId, user ?? s.amina, 'POST', '/sales', {
        location_id: s.shopId,
        ...(body as object),
      });
      assert.ok(answer.status >= 400, name);
      assert.match(answer.body.error, message, name);
    }
    assert.equal(
      (await call(s.orgId, s.amina, 'GET', '/reports/sales', undefined, 200)).body.total,
      0,
    );
    assert.equal(
      (await call(s.orgId, s.amina, 'GET', '/inventory/history', undefined, 200)).body.total,
      2,
    );
  });
});

describe('point-of-sale transfers', () => {
  test('an accepted transfer with a shortfall logs a discrepancy until resolved', async () => {
    const s = await shop({ tax_rate: 0, tax_inclusive: true });
    const same = await call(
      s.orgId,
      s.amina,
      'POST',
      '/inventory/transfers',
      {
        from_location_id: s.shopId,
        to_location_id: s.shopId,
        items: [{ product_id: s.soap.id, quantity: 1 }],
      },
      400,
    );
    assert.equal(same.body.error, 'Source and destination must be different.');
    const too_much = await call(
      s.orgId,
      s.amina,
      'POST',
      '/inventory/transfers',
      {
        from_location_id: s.shopId,
        to_location_id: s.roomId,
        items: [{ product_id: s.soap.id, quantity: 12 }],
      },
      400,
    );
    assert.match(too_much.body.error, /available: 10/);

    const created = await call(
      s.orgId,
      s.amina,
      'POST',
      '/inventory/transfers',
      {
        from_location_id: s.shopId,
        to_location_id: s.roomId,
        items: [{ product_id: s.soap.id, quantity: 10 }],
      },
      201,
    );
    assert.deepEqual(await onHand(s.orgId, s.amina, s.shopId), { Rice: 5.5, Soap: 0 });
    const detail = (
      await call(s.orgId, s.amina, 'GET', `/inventory/transfers/${created.body.id}`, undefined, 200)
    ).body;
    await call(
      s.orgId,
      s.amina,
      'POST',
      `/inventory/transfers/${created.body.id}/accept`,
      {
        items: [
          { transfer_item_id: detail.items[0].id, quantity_received: 8, reason: 'Two crushed' },
        ],
      },
      200,
    );
    assert.deepEqual(await onHand(s.orgId, s.amina, s.roomId), { Rice: 0, Soap: 8 });
    await call(
      s.orgId,
      s.amina,
      'POST',
      `/inventory/transfers/${created.body.id}/cancel`,
      undefined,
      409,
    );

    const open = (
      await call(
        s.orgId,
        s.amina,
        'GET',
        '/inventory/transfers/discrepancies?status=unresolved',
        undefined,
        200,
      )
    ).body;
    assert.equal(open.discrepancies.length, 1);
    const [entry] = open.discrepancies;
    assert.deepEqual(
      [entry.quantity_sent, entry.quantity_received, entry.discrepancy, entry.reason],
      [10, 8, -2, 'Two crushed'],
    );
    await call(
      s.orgId,
      s.amina,
      'POST',
      `/inventory/transfers/${created.body.id}/discrepancies/${entry.id}/resolve`,
      { notes: 'Written off' },
      200,
    );
    const left = (
      await call(
        s.orgId,
        s.amina,
        'GET',
        '/inventory/transfers/discrepancies?status=unresolved',
        undefined,
        200,
      )
    ).body;
    assert.equal(left.discrepancies.length, 0);
  });
});

describe('point-of-sale scoping', () => {
  test('another organisation sees and touches nothing, a cashier is held to their permissions', async () => {
    const s = await shop({ tax_rate: 0.18, tax_inclusive: true });
    await call(s.orgId, s.zawadi, 'GET', '/products', undefined, 403);
    await call(s.orgId, s.zawadi, 'GET', '/reports/sales', undefined, 403);
    await call(
      s.otherOrgId,
      s.zawadi,
      'PUT',
      '/config',
      { mode: 'simple', tax_rate: 0, tax_inclusive: true },
      200,
    );
    await call(s.otherOrgId, s.zawadi, 'GET', `/products/${s.soap.id}`, undefined, 404);
    await call(s.orgId, s.neema, 'GET', '/reports/sales', undefined, 403);
    await call(
      s.orgId,
      s.neema,
      'PUT',
      '/config',
      { mode: 'full', tax_rate: 0, tax_inclusive: true },
      403,
    );
    const staff = (await call(s.orgId, s.neema, 'GET', '/pos/staff', undefined, 200)).body.staff;
    assert.deepEqual(
      staff.map((entry: { username: string; location_ids: string[]; is_custom: boolean }) => [
        entry.username,
        entry.location_ids,
        entry.is_custom,
      ]),
      [['neema', [s.shopId], true]],
    );
    const everyone = (await call(s.orgId, s.amina, 'GET', '/pos/staff', undefined, 200)).body.staff;
    assert.equal(everyone.length, 2);
  });

  test('the tax rate is read as a number and kept exactly', async () => {
    const s = await shop({ tax_rate: 0.18, tax_inclusive: true });
    for (const [rate, status, kept] of [
      ['0.075', 200, 0.075],
      [0, 200, 0],
      ['eighteen', 400, null],
      [1.5, 400, null],
    ] as const) {
      const answer = await call(
        s.orgId,
        s.amina,
        'PUT',
        '/config',
        { mode: 'simple', tax_rate: rate },
        status,
      );
      if (kept !== null) assert.equal(answer.body.tax_rate, kept);
    }
  });
});

describe('point-of-sale control', () => {
  test('a bulk catalogue is searchable and stocked at the default location', async () => {
    const s = await shop({ tax_rate: 0.18, tax_inclusive: true });
    const seeded = await service.control('POST', '/control/pos/catalogue', {
      org_id: s.orgId,
      count: 300,
      opening_stock: 7,
    });
    assert.equal(seeded.status, 201);
    assert.equal(seeded.body.location_id, s.shopId);
    const all = (await call(s.orgId, s.amina, 'GET', '/products?limit=5', undefined, 200)).body;
    assert.equal(all.total, 302);
    assert.equal(all.products.length, 5);
    const found = (await call(s.orgId, s.amina, 'GET', '/products?q=%23300', undefined, 200)).body;
    assert.deepEqual(
      found.products.map((product: { sku: string }) => product.sku),
      ['SKU-000300'],
    );
    const stock = await onHand(s.orgId, s.amina, s.shopId);
    assert.equal(Object.keys(stock).length, 302);
    assert.equal(stock[found.products[0].name], 7);
    const refused = await service.control('POST', '/control/pos/catalogue', { count: 0 });
    assert.equal(refused.status, 400);
  });
});
