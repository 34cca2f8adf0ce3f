import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import ExcelJS from 'exceljs';
import { CHECK_TICK_MS } from '../src/areas/fleet/insurance.ts';
import {
  SocketClient,
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser,
} from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

/** Acme: amina (admin), baraka (no fleet rights yet); zawadi runs Elsewhere. */
const acme = () => seedAcme(service, ['baraka']);
const call = orgCaller(() => service, 'api', '/fleet/orgs');

const vehicle = (registration_number: string, extra: Record<string, unknown> = {}) => ({
  registration_number,
  make: 'Toyota',
  model: 'Hilux',
  ...extra,
});

async function upload(
  orgId: string,
  user: TestUser,
  name: string,
  bytes: Uint8Array<ArrayBuffer> | string,
) {
  const form = new FormData();
  form.append('file', new Blob([bytes]), name);
  return service.api('POST', `/fleet/orgs/${orgId}/vehicles/bulk/upload`, {
    token: user.token,
    rawBody: form,
  });
}

describe('bulk registration', () => {
  test('adds the good rows and answers 422 with every rejected row and why', async () => {
    const { amina, orgId } = await acme();
    await call(orgId, amina, 'POST', '/vehicles', vehicle('T 500 AAA'), 201);
    const mapping = {
      'Reg No': 'registration_number',
      Brand: 'make',
      Model: 'model',
      Yr: 'year',
      KM: 'odometer_km',
      Fuel: 'fuel_type',
      Notes: '',
    };
    const rows = [
      {
        'Reg No': 't 600 bbb',
        Brand: 'Isuzu',
        Model: 'NPR',
        Yr: '2018',
        KM: '12,500',
        Fuel: 'Diesel',
        Notes: 'x',
      },
      {
        'Reg No': 'T 600 BBB',
        Brand: 'Isuzu',
        Model: 'NPR',
        Yr: '2018',
        KM: '0',
        Fuel: '',
        Notes: '',
      },
      {
        'Reg No': 'T 500 AAA',
        Brand: 'Toyota',
        Model: 'Hilux',
        Yr: '',
        KM: '',
        Fuel: '',
        Notes: '',
      },
      { 'Reg No': '', Brand: '', Model: 'Canter', Yr: '1989', KM: '-5', Fuel: 'steam', Notes: '' },
      {
        'Reg No': '=1+1',
        Brand: 'Scania',
        Model: 'P410',
        Yr: '2020.5',
        KM: '1.5',
        Fuel: 'petrol',
        Notes: '',
      },
      {
        'Reg No': 'T 601 BBB',
        Brand: 'Scania',
        Model: 'P410',
        Yr: '2099',
        KM: '400000',
        Fuel: 'HYBRID',
        Notes: '',
      },
    ];
    const answer = await call(orgId, amina, 'POST', '/vehicles/bulk', { mapping, rows }, 422);
    assert.equal(answer.body.imported, 2);
    assert.equal(answer.body.failed, 4);
    const byRow = Object.fromEntries(
      answer.body.errors.map((one: any) => [
        one.row,
        Object.fromEntries(one.errors.map((e: any) => [e.field, e.message])),
      ]),
    );
    assert.deepEqual(Object.keys(byRow), ['1', '2', '3', '4']);
    assert.match(byRow[1].registration_number, /Duplicate of row 1/);
    assert.match(byRow[2].registration_number, /Already registered/);
    assert.deepEqual(Object.keys(byRow[3]).sort(), [
      'fuel_type',
      'make',
      'odometer_km',
      'registration_number',
      'year',
    ]);
    assert.deepEqual(Object.keys(byRow[4]).sort(), ['odometer_km', 'registration_number', 'year']);
    // A rejected row comes back with its data by field, ready to correct.
    assert.deepEqual(answer.body.errors[3].data, {
      registration_number: '=1+1',
      make: 'Scania',
      model: 'P410',
      year: '2020.5',
      odometer_km: '1.5',
      fuel_type: 'petrol',
    });

    const list = (await call(orgId, amina, 'GET', '/vehicles', undefined, 200)).body;
    const added = list.find((one: any) => one.registration_number === 'T 600 BBB');
    assert.deepEqual(
      [added.make, added.year, added.odometer_km, added.fuel_type, added.insurance_status],
      ['Isuzu', 2018, 12500, 'diesel', 'unknown'],
    );
    assert.equal(
      list.find((one: any) => one.registration_number === 'T 601 BBB').fuel_type,
      'hybrid',
    );

    // Corrected rows sent again as vehicles; a clean batch is a 200.
    const fixed = await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk',
      {
        vehicles: [
          vehicle('T 602 BBB', { year: 2020, odometer_km: 1 }),
          vehicle('T 603 BBB', { vin: null }),
        ],
      },
      200,
    );
    assert.deepEqual(fixed.body, { imported: 2, failed: 0, errors: [] });
    // A mapping without the required fields is refused as a whole.
    const unmapped = await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk',
      { mapping: { A: 'make' }, rows: [{ A: 'x' }] },
      400,
    );
    assert.match(unmapped.body.error, /registration_number, model/);
  });

  test('processes an uploaded workbook or CSV file like rows, and refuses what is no spreadsheet', async () => {
    const { amina, baraka, orgId } = await acme();
    const book = new ExcelJS.Workbook();
    const sheet = book.addWorksheet('Fleet');
    sheet.addRow(['Registration', 'Make', 'Model', 'Year', '']);
    sheet.addRow(['T 700 CCC', 'Volvo', 'FH', 2015, 'ignored']);
    sheet.addRow(['T 701 CCC', 'Volvo', { formula: 'A1&"X"' }, 2016]);
    sheet.addRow(['T 700 CCC', 'Volvo', 'FH', 2015]);
    book.addWorksheet('Second').addRow(['not', 'read']);
    const workbook = new Uint8Array(await book.xlsx.writeBuffer());

    const uploaded = await upload(orgId, amina, 'fleet.xlsx', workbook);
    assert.equal(uploaded.status, 201, JSON.stringify(uploaded.body));
    const mapping = {
      Registration: 'registration_number',
      Make: 'make',
      Model: 'model',
      Year: 'year',
      'Column 5': '',
    };
    const processed = await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk/process',
      { file_id: uploaded.body.file_id, mapping },
      422,
    );
    assert.equal(processed.body.imported, 2);
    assert.equal(processed.body.errors[0].row, 2);
    const list = (await call(orgId, amina, 'GET', '/vehicles', undefined, 200)).body;
    // The formula stays text; it is never worked out.
    assert.equal(list.find((one: any) => one.registration_number === 'T 701 CCC').model, '=A1&"X"');
    // A processed file is gone.
    await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk/process',
      { file_id: uploaded.body.file_id, mapping },
      404,
    );

    const csv = '\uFEFFRegistration,Make,Model\n"T 800 DDD",Isuzu,"=HYPERLINK(""x"")"\n\n';
    const csvFile = await upload(orgId, amina, 'fleet.CSV', csv);
    const fromCsv = await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk/process',
      {
        file_id: csvFile.body.file_id,
        mapping: { Registration: 'registration_number', Make: 'make', Model: 'model' },
      },
      200,
    );
    assert.equal(fromCsv.body.imported, 1);

    for (const [name, bytes, pattern] of [
      ['fleet.xlsx', 'Registration,Make\nT 1,A', /not an Excel workbook/],
      ['fleet.pdf', '%PDF-1.4', /Only \.xlsx and \.csv/],
      ['fleet.csv', '', /empty/],
      ['fleet.csv', new Uint8Array([0x50, 0x4b, 3, 4, 0, 0]), /not a text/],
    ] as const) {
      const refused = await upload(orgId, amina, name, bytes);
      assert.equal(refused.status, 400, name);
      assert.match(refused.body.detail, pattern);
    }
    // A broken workbook that passes the first look is refused when read, with a readable detail.
    const broken = await upload(
      orgId,
      amina,
      'broken.xlsx',
      new Uint8Array([0x50, 0x4b, 3, 4, 1, 2, 3, 4, 5, 6]),
    );
    const unread = await call(
      orgId,
      amina,
      'POST',
      '/vehicles/bulk/process',
      { file_id: broken.body.file_id, mapping },
      400,
    );
    assert.match(unread.body.detail, /could not be read/);
    // An upload needs the write permission.
    assert.equal((await upload(orgId, baraka, 'fleet.csv', csv)).status, 403);
  });
});

describe('insurance', () => {
  test('the uninsured check walks one vehicle per tick and pushes each policy it links', async () => {
    const { amina, baraka, orgId } = await acme();
    await call(
      orgId,
      amina,
      'PUT',
      `/staff/${baraka.id}`,
      { permissions: ['fleet.vehicles.read'] },
      200,
    );
    const ids: Record<string, string> = {};
    for (const reg of ['T 113 DKA', 'T 900 ZZZ', 'T 101 DKA']) {
      ids[reg] = (await call(orgId, amina, 'POST', '/vehicles', vehicle(reg), 201)).body.id;
    }
    const decommissioned = (
      await call(orgId, amina, 'POST', '/vehicles', vehicle('T 104 DKA'), 201)
    ).body.id;
    await call(
      orgId,
      amina,
      'PUT',
      `/vehicles/${decommissioned}`,
      { status: 'decommissioned' },
      200,
    );
    const socket = await SocketClient.open(service.service, baraka.token);
    try {
      const started = await call(
        orgId,
        amina,
        'POST',
        '/vehicles/insurance/check-uninsured',
        undefined,
        202,
      );
      const status = async () =>
        (
          await call(
            orgId,
            baraka,
            'GET',
            `/vehicles/insurance/check-uninsured/${started.body.job_id}`,
            undefined,
            200,
          )
        ).body;
      assert.deepEqual(await status(), {
        job_id: started.body.job_id,
        status: 'running',
        total: 3,
        checked: 0,
        found: 0,
        linked: 0,
      });

      service.service.ctx.clock.advance(CHECK_TICK_MS);
      const event = await socket.next('fleet_insurance_updated');
      assert.equal(event.vehicle_id, ids['T 113 DKA']);
      assert.equal(event.insurance_status, 'active');
      assert.equal(event.insurance_insurer, 'Jubilee Insurance');
      assert.match(String(event.chassis_number), /^JB4-/);
      assert.equal(event.payload, undefined);
      assert.deepEqual(
        { ...(await status()), job_id: 0 },
        { job_id: 0, status: 'running', total: 3, checked: 1, found: 1, linked: 1 },
      );

      service.service.ctx.clock.advance(CHECK_TICK_MS);
      service.service.ctx.clock.advance(CHECK_TICK_MS);
      const done = await status();
      assert.deepEqual(
        [done.status, done.checked, done.found, done.linked],
        ['completed', 3, 2, 2],
      );
      await socket.next('fleet_insurance_updated', (one) => one.vehicle_id === ids['T 101 DKA']);
      const unknown = (
        await call(orgId, amina, 'GET', `/vehicles/${ids['T 900 ZZZ']}`, undefined, 200)
      ).body;
      assert.equal(unknown.insurance_status, 'unknown');
      const untouched = (
        await call(orgId, amina, 'GET', `/vehicles/${decommissioned}`, undefined, 200)
      ).body;
      assert.equal(untouched.insurance_insurer, null);

      // A check of one vehicle links it too; nothing is left for a new job.
      const single = await call(
        orgId,
        baraka,
        'POST',
        `/vehicles/${decommissioned}/insurance/check`,
        undefined,
        200,
      );
      assert.equal(single.body.vehicle.insurance_status, 'active');
      const again = await call(
        orgId,
        amina,
        'POST',
        '/vehicles/insurance/check-uninsured',
        undefined,
        202,
      );
      assert.deepEqual([again.body.status, again.body.total], ['running', 1]);
    } finally {
      await socket.close();
    }
  });
});

describe('access', () => {
  test('routes need the fleet permission of the call, and another organisation stays out of reach', async () => {
    const { amina, baraka, zawadi, orgId, otherOrgId } = await acme();
    const mine = (await call(orgId, amina, 'POST', '/vehicles', vehicle('T 123 ABC'), 201)).body;
    const theirs = (await call(otherOrgId, zawadi, 'POST', '/vehicles', vehicle('T 123 ABC'), 201))
      .body;
    await call(orgId, baraka, 'GET', '/vehicles', undefined, 403);
    await call(orgId, baraka, 'GET', '/staff', undefined, 200);

    await call(
      orgId,
      amina,
      'PUT',
      `/staff/${baraka.id}`,
      {
        permissions: [
          'fleet.vehicles.read',
          'fleet.drivers.read',
          'fleet.assignments.read',
          'fleet.maintenance.read',
          'fleet.tracking.read',
        ],
      },
      200,
    );
    const staff = (await call(orgId, amina, 'GET', '/staff', undefined, 200)).body.staff;
    assert.equal(staff.find((one: any) => one.user_id === baraka.id).fleet_role, 'viewer');
    await call(orgId, baraka, 'GET', '/vehicles', undefined, 200);
    await call(orgId, baraka, 'POST', '/vehicles', vehicle('T 124 ABC'), 403);
    await call(orgId, baraka, 'POST', '/vehicles/bulk', { vehicles: [vehicle('T 124 ABC')] }, 403);
    await call(orgId, baraka, 'PUT', `/staff/${baraka.id}`, { permissions: [] }, 403);

    // Ids of another organisation's records are unknown here, whoever asks.
    for (const path of [`/vehicles/${theirs.id}`, `/tracking/${theirs.id}`]) {
      await call(orgId, amina, 'GET', path, undefined, 404);
    }
    await call(
      orgId,
      amina,
      'POST',
      '/maintenance',
      { vehicle_id: theirs.id, description: 'x' },
      404,
    );
    await call(otherOrgId, amina, 'GET', '/vehicles', undefined, 403);
    assert.equal((await call(orgId, amina, 'GET', '/vehicles', undefined, 200)).body.length, 1);
    assert.equal(mine.registration_number, 'T 123 ABC');
  });

  test('forms refuse bad numbers and dates with the field named, and write nothing', async () => {
    const { amina, orgId } = await acme();
    const cases: [string, Record<string, unknown>, RegExp][] = [
      ['/vehicles', vehicle('T 1 A', { year: 1989 }), /"year" must be between 1990 and 2099/],
      ['/vehicles', vehicle('T 1 A', { odometer_km: 1.5 }), /"odometer_km" must be a whole number/],
      ['/vehicles', vehicle('T 1 A', { fuel_type: 'steam' }), /"fuel_type"/],
      [
        '/drivers',
        { full_name: 'A', license_number: 'L', license_expiry: '2025-02-30' },
        /"license_expiry" must be a date/,
      ],
      ['/drivers', { full_name: 'A' }, /"license_number" is required/],
    ];
    for (const [path, body, pattern] of cases) {
      const answer = await call(orgId, amina, 'POST', path, body, 400);
      assert.match(answer.body.error, pattern);
    }
    assert.equal((await call(orgId, amina, 'GET', '/vehicles', undefined, 200)).body.length, 0);
    assert.equal((await call(orgId, amina, 'GET', '/drivers', undefined, 200)).body.length, 0);
    const driver = await call(
      orgId,
      amina,
      'POST',
      '/drivers',
      { full_name: 'Juma', license_number: 'DL-1', license_expiry: '2027-01-31' },
      201,
    );
    assert.equal(driver.body.license_expiry, '2027-01-31');
  });
});
