import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { orgCaller, seedAcme, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

const call = orgCaller(() => service, 'api', '/sanarel/orgs');

/** Acme (amina, admin; baraka, member without rights) and Elsewhere (zawadi). */
const acme = () => seedAcme(service, ['baraka']);

/** Tanzania seeded, one facility type and a facility in Ilala. */
async function withFacility() {
  const people = await acme();
  const { amina, orgId } = people;
  await call(orgId, amina, 'POST', '/geo/seed-tanzania', undefined, 200);
  const ilala = (await call(orgId, amina, 'GET', '/districts', undefined, 200)).body.find(
    (one: { name: string }) => one.name === 'Ilala',
  );
  const type = (await call(orgId, amina, 'POST', '/facility-types', { name: 'Hospital' }, 201))
    .body;
  const facility = (
    await call(
      orgId,
      amina,
      'POST',
      '/facilities',
      {
        name: 'Amani Hospital',
        code: 'AM-1',
        district_id: ilala.id,
        type_id: type.id,
        ownership: 'PUBLIC',
        latitude: -6.82,
        longitude: 39.27,
      },
      201,
    )
  ).body;
  return { ...people, ilala, type, facility };
}

async function withInstallation() {
  const setup = await withFacility();
  const { amina, orgId, facility } = setup;
  const machine = (
    await call(orgId, amina, 'POST', '/machines', { name: 'X-Ray', serial_number: 'SN-1' }, 201)
  ).body;
  const customer = (await call(orgId, amina, 'POST', '/customers', { name: 'MoH' }, 201)).body;
  const installation = (
    await call(
      orgId,
      amina,
      'POST',
      '/installations',
      {
        customer_id: customer.id,
        machine_id: machine.id,
        facility_id: facility.id,
        installation_date: '2026-01-31',
        warranty_start_date: '2026-01-31',
        warranty_period: 1,
        report_text: '<p>Done</p>',
      },
      201,
    )
  ).body;
  return { ...setup, machine, customer, installation };
}

describe('geography', () => {
  test('seeding Tanzania adds the whole hierarchy once', async () => {
    const { amina, orgId } = await acme();
    const first = await call(orgId, amina, 'POST', '/geo/seed-tanzania', undefined, 200);
    assert.equal(first.body.countries, 1);
    assert.equal(first.body.regions, 31);
    assert.ok(first.body.districts >= 100);
    const again = await call(orgId, amina, 'POST', '/geo/seed-tanzania', undefined, 200);
    assert.deepEqual(again.body, { countries: 0, zones: 0, regions: 0, districts: 0 });
    const regions = (await call(orgId, amina, 'GET', '/regions', undefined, 200)).body;
    assert.equal(regions.length, 31);
    assert.ok(
      regions.every((one: { latitude: number | null }) => typeof one.latitude === 'number'),
    );
    const [country] = (await call(orgId, amina, 'GET', '/countries', undefined, 200)).body;
    const zones = (await call(orgId, amina, 'GET', `/zones?country_id=${country.id}`)).body;
    assert.equal(zones.length, 8);
  });

  test('a level with children or facilities is not deleted', async () => {
    const { amina, orgId, ilala } = await withFacility();
    const refused = await call(orgId, amina, 'DELETE', `/districts/${ilala.id}`, undefined, 409);
    assert.match(refused.body.error, /facilities/);
    const region = await call(orgId, amina, 'DELETE', `/regions/${ilala.region_id}`);
    assert.equal(region.status, 409);
    assert.match(region.body.error, /districts/);
    const blank = await call(orgId, amina, 'POST', '/countries', { name: '  ' }, 400);
    assert.match(blank.body.error, /name/);
    await call(orgId, amina, 'POST', '/countries', { name: 'x'.repeat(201) }, 400);
  });
});

describe('facilities', () => {
  test('are paged, searched and filtered, and refuse bad input', async () => {
    const { amina, orgId, ilala, facility } = await withFacility();
    const districts = (await call(orgId, amina, 'GET', `/districts?region_id=${ilala.region_id}`))
      .body;
    const temeke = districts.find((one: { name: string }) => one.name === 'Temeke');
    for (let n = 1; n <= 24; n += 1) {
      await call(
        orgId,
        amina,
        'POST',
        '/facilities',
        { name: `Dispensary ${String(n).padStart(2, '0')}`, district_id: temeke.id },
        201,
      );
    }
    const second = (await call(orgId, amina, 'GET', '/facilities?page=2&per_page=20')).body;
    assert.equal(second.total, 25);
    assert.equal(second.data.length, 5);
    const inIlala = (await call(orgId, amina, 'GET', `/facilities?district_id=${ilala.id}`)).body;
    assert.deepEqual(
      inIlala.data.map((one: { id: string }) => one.id),
      [facility.id],
    );
    assert.equal(inIlala.data[0].region_name, 'Dar es Salaam');
    assert.equal(inIlala.data[0].zone_name, 'Eastern');
    assert.equal(inIlala.data[0].type_name, 'Hospital');
    const searched = (await call(orgId, amina, 'GET', '/facilities?search=am-1')).body;
    assert.equal(searched.total, 1);
    const privates = (await call(orgId, amina, 'GET', '/facilities?ownership=PRIVATE')).body;
    assert.equal(privates.total, 0);

    const cases = [
      [{ name: 'No district' }, /district_id/],
      [{ name: 'Far', district_id: ilala.id, latitude: 91, longitude: 39 }, /latitude/],
      [{ name: 'Far', district_id: ilala.id, latitude: -6, longitude: 181 }, /longitude/],
      [{ name: 'Half', district_id: ilala.id, latitude: -6 }, /both/],
      [{ name: '', district_id: ilala.id }, /name/],
      [{ name: 'Ghost', district_id: 'missing' }, /district/],
    ] as const;
    for (const [body, message] of cases) {
      const answer = await call(orgId, amina, 'POST', '/facilities', body, 400);
      assert.match(answer.body.error, message);
    }
    assert.equal((await call(orgId, amina, 'GET', '/facilities')).body.total, 25);
  });
});

describe('bulk facilities', () => {
  test('spread over the districts with coordinates inside the country', async () => {
    const { amina, orgId } = await withFacility();
    const seeded = await service.control('POST', '/control/sanarel/facilities', {
      org_id: orgId,
      count: 250,
    });
    assert.equal(seeded.status, 201);
    const page = (
      await call(orgId, amina, 'GET', '/facilities?page=2&per_page=100', undefined, 200)
    ).body;
    assert.equal(page.total, 251);
    for (const facility of page.data as { latitude: number; longitude: number }[]) {
      assert.ok(facility.latitude > -12.5 && facility.latitude < 0, String(facility.latitude));
      assert.ok(facility.longitude > 29 && facility.longitude < 41, String(facility.longitude));
    }
  });
});

describe('installations', () => {
  test('work out the warranty end and take a document through upload, confirm and download', async () => {
    const { amina, orgId, installation, facility } = await withInstallation();
    assert.equal(installation.warranty_end_date, '2026-02-28');
    assert.equal(installation.facility_name, 'Amani Hospital');
    // Without its own coordinates the installation stands at its facility.
    assert.equal(installation.latitude, facility.latitude);
    const path = `/installations/${installation.id}`;
    await call(orgId, amina, 'GET', `${path}/download-url`, undefined, 404);

    const wrong = await call(orgId, amina, 'POST', `${path}/upload-url`, {
      filename: 'run.exe',
      content_type: 'application/octet-stream',
    });
    assert.equal(wrong.status, 400);
    const mismatch = await call(orgId, amina, 'POST', `${path}/upload-url`, {
      filename: 'report.pdf',
      content_type: 'text/html',
    });
    assert.equal(mismatch.status, 400);

    const ticket = (
      await call(
        orgId,
        amina,
        'POST',
        `${path}/upload-url`,
        { filename: 'report.pdf', content_type: 'application/pdf' },
        200,
      )
    ).body;
    const bytes = Buffer.from('%PDF-1.4 report');
    const put = await fetch(ticket.upload_url, {
      method: 'PUT',
      headers: { 'Content-Type': 'application/pdf' },
      body: bytes,
    });
    assert.equal(put.status, 200);
    const confirmed = await call(
      orgId,
      amina,
      'POST',
      `${path}/confirm-upload`,
      { s3_key: ticket.s3_key },
      200,
    );
    assert.equal(confirmed.body.has_document, true);
    const link = (await call(orgId, amina, 'GET', `${path}/download-url`, undefined, 200)).body;
    const fetched = await fetch(link.download_url);
    assert.equal(fetched.status, 200);
    assert.deepEqual(Buffer.from(await fetched.arrayBuffer()), bytes);

    const big = (
      await call(orgId, amina, 'POST', `${path}/upload-url`, {
        filename: 'big.png',
        content_type: 'image/png',
      })
    ).body;
    const tooLarge = await fetch(big.upload_url, {
      method: 'PUT',
      headers: { 'Content-Type': 'image/png' },
      body: Buffer.alloc(10 * 1024 * 1024 + 1),
    });
    assert.equal(tooLarge.status, 413);
  });

  test('refuse links to missing records and keep other fields on a partial change', async () => {
    const { amina, orgId, installation, machine } = await withInstallation();
    const cases = [
      [{ machine_id: 'nope', facility_id: installation.facility_id }, /machine_id/],
      [{ machine_id: machine.id, facility_id: 'nope' }, /facility_id/],
      [
        { machine_id: machine.id, facility_id: installation.facility_id, warranty_period: 1.5 },
        /warranty_period/,
      ],
      [{ machine_id: machine.id, facility_id: installation.facility_id, status: 'LOST' }, /status/],
    ] as const;
    for (const [body, message] of cases) {
      const answer = await call(orgId, amina, 'POST', '/installations', body, 400);
      assert.match(answer.body.error, message);
    }
    const changed = await call(
      orgId,
      amina,
      'PUT',
      `/installations/${installation.id}`,
      { report_text: '<p>Serviced</p>' },
      200,
    );
    assert.equal(changed.body.report_text, '<p>Serviced</p>');
    assert.equal(changed.body.customer_id, installation.customer_id);
    assert.equal(changed.body.warranty_end_date, '2026-02-28');
  });
});

describe('faults', () => {
  test('are numbered, assigned to members and moved by their tracking', async () => {
    const { amina, baraka, orgId, installation } = await withInstallation();
    const report = (description: string) =>
      call(
        orgId,
        amina,
        'POST',
        '/faults',
        { facility_machine_id: installation.id, description },
        201,
      );
    const first = (await report('No image')).body;
    const second = (await report('Noisy fan')).body;
    assert.deepEqual([first.fault_number, second.fault_number], ['FLT-0001', 'FLT-0002']);
    assert.equal(first.machine_name, 'X-Ray');
    assert.equal(first.status, 'PENDING');

    const path = `/faults/${first.id}`;
    await call(orgId, amina, 'POST', `${path}/assign`, { technician_id: 'stranger' }, 400);
    const assigned = await call(
      orgId,
      amina,
      'POST',
      `${path}/assign`,
      { technician_id: baraka.id },
      200,
    );
    assert.equal(assigned.body.technician_id, baraka.id);
    await call(orgId, amina, 'POST', `${path}/trackings`, { status: 'DONE' }, 400);
    await call(orgId, amina, 'POST', `${path}/trackings`, { status: 'NOT_RESOLVED' }, 201);
    await call(
      orgId,
      amina,
      'POST',
      `${path}/trackings`,
      { status: 'RESOLVED', report_text: '<p>Fixed</p>' },
      201,
    );
    const history = (await call(orgId, amina, 'GET', `${path}/trackings`, undefined, 200)).body;
    assert.deepEqual(history.map((one: { status: string }) => one.status).sort(), [
      'NOT_RESOLVED',
      'RESOLVED',
    ]);
    const completed = (await call(orgId, amina, 'GET', '/faults?status=COMPLETED')).body;
    assert.deepEqual(
      completed.data.map((one: { id: string }) => one.id),
      [first.id],
    );

    await call(orgId, amina, 'POST', '/analytics/refresh', undefined, 200);
    const dashboard = (await call(orgId, amina, 'GET', '/analytics/dashboard', undefined, 200))
      .body;
    assert.equal(dashboard.live.active_faults, 1);
    assert.equal(dashboard.live.installations_total, 1);
    assert.equal(dashboard.computed.avg_fault_resolution_days, 0);
    assert.equal(typeof dashboard.computed_at, 'string');
  });
});

describe('access', () => {
  test('permission entries are enforced and other organisations stay out of reach', async () => {
    const { amina, baraka, zawadi, orgId, otherOrgId } = await withFacility();
    await call(orgId, baraka, 'GET', '/facilities', undefined, 403);
    const granted = await service.api('PUT', `/orgs/${orgId}/members/${baraka.id}/permissions`, {
      token: amina.token,
      body: { permission_ids: ['sanarel.facilities.read'] },
    });
    assert.equal(granted.status, 200, JSON.stringify(granted.body));
    assert.equal((await call(orgId, baraka, 'GET', '/facilities', undefined, 200)).body.total, 1);
    await call(orgId, baraka, 'GET', '/machines', undefined, 403);
    const staff = (await call(orgId, amina, 'GET', '/staff', undefined, 200)).body.staff;
    const entry = staff.find((one: { user_id: string }) => one.user_id === baraka.id);
    assert.deepEqual(entry.permissions, ['sanarel.facilities.read']);
    await call(orgId, baraka, 'GET', '/installations', undefined, 403);
    await call(orgId, baraka, 'POST', '/facilities', { name: 'X', district_id: 'y' }, 403);
    await call(orgId, baraka, 'POST', '/countries', { name: 'Kenya' }, 403);

    assert.notEqual((await call(orgId, zawadi, 'GET', '/facilities')).status, 200);
    // Zawadi's own organisation knows nothing of Acme's records.
    await call(otherOrgId, zawadi, 'POST', '/geo/seed-tanzania', undefined, 200);
    const theirs = (await call(otherOrgId, zawadi, 'GET', '/facilities', undefined, 200)).body;
    assert.equal(theirs.total, 0);
    const acmeDistrict = (await call(orgId, amina, 'GET', '/districts')).body[0];
    const crossed = await call(otherOrgId, zawadi, 'POST', '/facilities', {
      name: 'Borrowed',
      district_id: acmeDistrict.id,
    });
    assert.equal(crossed.status, 400);
  });
});

describe('map tiles', () => {
  test('answer PNG pictures inside the world and 404 outside it', async () => {
    const tile = await service.api('GET', '/tiles/3/4/5.png');
    assert.equal(tile.status, 200);
    assert.equal(tile.headers.get('content-type'), 'image/png');
    assert.match(tile.headers.get('cache-control') ?? '', /max-age/);
    for (const path of [
      '/tiles/1/2/0.png',
      '/tiles/20/0/0.png',
      '/tiles/0/0/0.jpg',
      '/tiles/a/0/0.png',
    ]) {
      assert.equal((await service.api('GET', path)).status, 404, path);
    }
  });
});
