import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import ExcelJS from 'exceljs';
import { KNOWN_CODES, VERIFICATION_BASE } from '../src/areas/vfd/lookup.ts';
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

const [OFFICE, FUEL, GROCER] = KNOWN_CODES as [string, string, string, string];

/** Acme: amina (admin) and neema (member); zawadi runs another organisation. */
const acme = () => seedAcme(service, ['neema']);

const call = orgCaller(() => service, 'vfd', '/orgs');

async function newReturn(orgId: string, user: User, name = 'December 2026 VAT Return') {
  const made = await call(orgId, user, 'POST', '/return-sessions', {
    name,
    start_date: '2026-12-01',
    end_date: '2026-12-31',
    return_session_type: 'LOCAL',
  });
  assert.equal(made.status, 201, JSON.stringify(made.body));
  return made.body as { id: string; status: string; locked: boolean };
}

function pngWith(text: string): Blob {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return new Blob([Buffer.concat([signature, Buffer.from(`tEXtComment\0${text}\0IEND`)])], {
    type: 'image/png',
  });
}

async function decode(orgId: string, user: User, file: Blob, name = 'receipt.png') {
  const form = new FormData();
  form.append('file', file, name);
  return service.call('vfd', 'POST', `/orgs/${orgId}/receipts/decode-qr`, {
    token: user.token,
    rawBody: form,
  });
}

describe('receipt look-up and storing', () => {
  test('a code or its verification address finds the receipt; bad texts are refused clearly', async () => {
    const { neema, orgId } = await acme();
    const session = await newReturn(orgId, neema);
    for (const qr of [OFFICE, ` ${OFFICE.toLowerCase()} `, `${VERIFICATION_BASE}/${OFFICE}`]) {
      const found = await call(orgId, neema, 'POST', '/receipts/scan', {
        qr_data: qr,
        session_id: session.id,
        preview: true,
      });
      assert.equal(found.status, 200, JSON.stringify(found.body));
      assert.equal(found.body.data.supplier_name, 'Kariakoo Office Supplies Ltd');
      assert.equal(found.body.data.items.length, 3);
      assert.equal(found.body.data.total_incl_of_tax, 284000);
      assert.equal(found.body.data.is_duplicate, false);
    }
    const refusals: [string, number, RegExp][] = [
      ['', 400, /Paste a receipt verification code/],
      ['hello world', 400, /is not a receipt verification code/],
      ['https://example.com/ABCD_12', 400, /not a TRA receipt-verification address/],
      ['ZZZZ9999_1', 404, /TRA has no receipt with the verification code ZZZZ9999_1/],
    ];
    for (const [qr, status, message] of refusals) {
      const refused = await call(orgId, neema, 'POST', '/receipts/scan', {
        qr_data: qr,
        session_id: session.id,
      });
      assert.equal(refused.status, status, qr);
      assert.match(refused.body.error, message);
    }
  });

  test('a second copy of a receipt is flagged in the preview and refused when stored', async () => {
    const { neema, orgId } = await acme();
    const session = await newReturn(orgId, neema);
    const preview = await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: FUEL,
      session_id: session.id,
    });
    const { is_duplicate: _flag, ...fields } = preview.body.data;
    const stored = await call(orgId, neema, 'POST', '/receipts', {
      ...fields,
      session_id: session.id,
      synced: true,
    });
    assert.equal(stored.status, 201, JSON.stringify(stored.body));
    assert.equal(stored.body.customer_name, 'Acme Logistics Ltd');
    assert.equal(stored.body.items[0].qty, 45.5);

    // The same receipt through its address: flagged, and storing it again is refused.
    const again = await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: `http://verify.tra.go.tz/${FUEL}`,
      session_id: session.id,
    });
    assert.equal(again.body.data.is_duplicate, true);
    const twice = await call(orgId, neema, 'POST', '/receipts', {
      ...fields,
      session_id: session.id,
    });
    assert.equal(twice.status, 409);
    assert.equal(twice.body.error, 'Receipt #98213 already exists in this VAT return session');
    const stored2 = await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: FUEL,
      session_id: session.id,
      preview: false,
    });
    assert.equal(stored2.status, 409);

    const list = await call(orgId, neema, 'GET', `/return-sessions/${session.id}/receipts`);
    assert.equal(list.body.total, 1);

    // Another return may hold the same receipt.
    const other = await newReturn(orgId, neema, 'Second');
    const elsewhere = await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: FUEL,
      session_id: other.id,
      preview: false,
    });
    assert.equal(elsewhere.status, 201);
  });

  test('receipts are marked synced, and the dashboard adds up the organisation', async () => {
    const { neema, orgId } = await acme();
    const session = await newReturn(orgId, neema);
    const stored = await call(orgId, neema, 'POST', '/receipts', {
      session_id: session.id,
      receipt_no: '77',
      total_incl_of_tax: 1180,
      total_excl_of_tax: 1000,
      total_tax: 180,
      synced: false,
      items: [],
    });
    await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: GROCER,
      session_id: session.id,
      preview: false,
    });
    let board = await call(orgId, neema, 'GET', '/analytics/dashboard');
    assert.deepEqual(
      [board.body.total_receipts, board.body.synced_receipts, board.body.unsynced_receipts],
      [2, 1, 1],
    );
    assert.equal(board.body.total_incl_tax, 1180 + 158100);
    assert.deepEqual(board.body.sessions_by_status, { DRAFT: 1 });

    const synced = await call(orgId, neema, 'PUT', `/receipts/${stored.body.id}/sync`);
    assert.equal(synced.body.synced, true);
    board = await call(orgId, neema, 'GET', '/analytics/dashboard');
    assert.equal(board.body.unsynced_receipts, 0);
  });
});

describe('VAT returns', () => {
  test('a return needs a real period; list, export and delete work', async () => {
    const { neema, orgId } = await acme();
    const bad: [unknown, RegExp][] = [
      [{ name: '', start_date: '2026-01-01', end_date: '2026-01-31' }, /"name" must not be empty/],
      [
        { name: 'X', start_date: '2026-02-30', end_date: '2026-03-01' },
        /"start_date" must be a date that exists/,
      ],
      [
        { name: 'X', start_date: '2026-03-02', end_date: '2026-03-01' },
        /"end_date" must not be before/,
      ],
    ];
    for (const [body, message] of bad) {
      const refused = await call(orgId, neema, 'POST', '/return-sessions', body);
      assert.equal(refused.status, 400);
      assert.match(refused.body.error, message);
    }
    const session = await newReturn(orgId, neema, 'March 2026 VAT Return');
    assert.deepEqual([session.status, session.locked], ['DRAFT', false]);
    await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: GROCER,
      session_id: session.id,
      preview: false,
    });
    await newReturn(orgId, neema, 'Older');
    const firstOnly = await call(orgId, neema, 'GET', '/return-sessions?limit=1');
    assert.equal(firstOnly.body.total, 2);
    assert.equal(firstOnly.body.sessions.length, 1);

    const exported = await service.call(
      'vfd',
      'GET',
      `/orgs/${orgId}/return-sessions/${session.id}/export`,
      { token: neema.token },
    );
    assert.equal(exported.status, 200);
    assert.match(exported.headers.get('content-disposition') ?? '', /march-2026-vat-return\.xlsx/);
    const raw = await fetch(
      `${service.service.urls.vfd}/orgs/${orgId}/return-sessions/${session.id}/export`,
      {
        headers: { Authorization: `Bearer ${neema.token}` },
      },
    );
    const book = new ExcelJS.Workbook();
    await book.xlsx.load(await raw.arrayBuffer());
    const sheet = book.getWorksheet('Receipts');
    assert.equal(sheet?.getCell('A2').value, '1207');
    assert.equal(sheet?.getCell('K2').value, 158100);
    assert.equal(book.getWorksheet('Items')?.rowCount, 8);

    const gone = await call(orgId, neema, 'DELETE', `/return-sessions/${session.id}`);
    assert.equal(gone.status, 204);
    const missing = await call(orgId, neema, 'GET', `/return-sessions/${session.id}`);
    assert.equal(missing.status, 404);
  });

  test('a locked return keeps its receipts', async () => {
    const { neema, orgId } = await acme();
    const session = await newReturn(orgId, neema);
    const stored = await call(orgId, neema, 'POST', '/receipts/scan', {
      qr_data: OFFICE,
      session_id: session.id,
      preview: false,
    });
    const returns = (service.service.ctx.store as any).collection('vfd_returns');
    returns.update(session.id, { locked: true, status: 'SUBMITTED' });
    const attempts: [string, string, unknown][] = [
      ['POST', '/receipts/scan', { qr_data: FUEL, session_id: session.id, preview: false }],
      ['DELETE', `/receipts/${stored.body.data.id}`, undefined],
      ['DELETE', `/return-sessions/${session.id}`, undefined],
    ];
    for (const [method, path, body] of attempts) {
      const refused = await call(orgId, neema, method, path, body);
      assert.equal(refused.status, 409, path);
      assert.match(refused.body.error, /is locked/);
    }
    const list = await call(orgId, neema, 'GET', `/return-sessions/${session.id}/receipts`);
    assert.equal(list.body.total, 1);
  });

  test('another organisation sees none of it', async () => {
    const { neema, zawadi, orgId, otherOrgId } = await acme();
    const session = await newReturn(orgId, neema);
    const outsider = await call(orgId, zawadi, 'GET', '/return-sessions');
    assert.equal(outsider.status, 403);
    // Through zawadi's own organisation, Acme's return is unknown.
    for (const [method, path, body] of [
      ['GET', `/return-sessions/${session.id}`, undefined],
      ['POST', '/receipts/scan', { qr_data: OFFICE, session_id: session.id }],
      ['POST', '/receipts', { session_id: session.id, receipt_no: '1' }],
    ] as [string, string, unknown][]) {
      const refused = await call(otherOrgId, zawadi, method, path, body);
      assert.equal(refused.status, 404, path);
    }
    const board = await call(otherOrgId, zawadi, 'GET', '/analytics/dashboard');
    assert.equal(board.body.total_sessions, 0);
  });
});

describe('picture decoding', () => {
  test('reads the code a picture carries and refuses what it cannot read', async () => {
    const { neema, orgId } = await acme();
    const found = await decode(orgId, neema, pngWith(`VFDQR:${VERIFICATION_BASE}/${OFFICE}`));
    assert.equal(found.status, 200, JSON.stringify(found.body));
    assert.equal(found.body.qr_data, `${VERIFICATION_BASE}/${OFFICE}`);

    const cases: [Blob, string, number, RegExp][] = [
      [pngWith('no code here'), 'plain.png', 422, /No QR code was found/],
      [new Blob(['just text'], { type: 'text/plain' }), 'notes.txt', 415, /not a picture/],
      [
        new Blob([Buffer.alloc(11 * 1024 * 1024)], { type: 'image/jpeg' }),
        'huge.jpg',
        413,
        /larger than the 10 MB limit/,
      ],
    ];
    for (const [file, name, status, message] of cases) {
      const refused = await decode(orgId, neema, file, name);
      assert.equal(refused.status, status, name);
      assert.match(refused.body.detail, message);
    }

    // Switched off from the control interface, the decoder fails like an unreachable service.
    await service.control('POST', '/control/faults', {
      service: 'vfd',
      path: '/api/v1/vfd/orgs/:orgId/receipts/decode-qr',
      status: 503,
    });
    const off = await decode(orgId, neema, pngWith(`VFDQR:${OFFICE}`));
    assert.equal(off.status, 503);
  });
});
