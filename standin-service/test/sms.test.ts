import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { countSegments } from '../src/areas/sms/segments.ts';
import {
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser as User,
} from './helpers.ts';

let service: TestService;
let amina: User;
let zawadi: User;
let orgId: string;
let otherOrgId: string;
const call = orgCaller(() => service, 'api', '/sms/orgs');

before(async () => {
  service = await startTestService();
});
after(async () => {
  await service.close();
});
beforeEach(async () => {
  service.reset();
  ({ amina, zawadi, orgId, otherOrgId } = await seedAcme(service, []));
});

const balance = async (user = amina, org = orgId) =>
  (await call(org, user, 'GET', '/credits/balance', undefined, 200)).body;
const allMessages = async (query = '') =>
  (await call(orgId, amina, 'GET', `/messages${query}`, undefined, 200)).body;

/** Pays for a package as `payer` and settles the payment with `status`. */
async function buy(
  packageId: string,
  status: 'completed' | 'failed',
  payer = amina,
  org = orgId,
  amount?: number,
) {
  const packages = (await call(orgId, amina, 'GET', '/credits/packages', undefined, 200)).body;
  const pack = packages.find((entry: { id: string }) => entry.id === packageId);
  const created = await service.api('POST', '/payments/create', {
    token: payer.token,
    body: {
      amount: amount ?? pack.price,
      payment_type: 'card',
      description: `${String(pack.name)} SMS Package`,
      metadata: { module: 'sms', package_id: packageId, org_id: org },
    },
  });
  assert.equal(created.status, 201, JSON.stringify(created.body));
  const reference: string = created.body.reference;
  const settled = await service.control('POST', `/control/payments/${reference}/settle`, {
    status,
  });
  assert.equal(settled.status, 200);
  return reference;
}

describe('SMS credits', () => {
  test('a package is credited only when its payment completes, for a member, at its price', async () => {
    await buy('starter', 'failed');
    assert.equal((await balance()).available_units, 0, 'a failed payment buys nothing');

    await buy('starter', 'completed', zawadi);
    await buy('starter', 'completed', amina, orgId, 100);
    assert.equal((await balance()).available_units, 0, 'a stranger or a wrong amount buys nothing');

    await buy('starter', 'completed');
    const bought = await balance();
    assert.equal(bought.available_units, 500);
    assert.equal(bought.total_units, 500);
    const expires = Date.parse(bought.active_purchases[0].expires_at);
    const days = (expires - Date.now()) / 86_400_000;
    assert.ok(days > 29.9 && days <= 30, `expires in 30 days, not ${String(days)}`);
  });

  test('each message is charged per part, and a short balance refuses the whole send', async () => {
    await buy('starter', 'completed');
    const cases: [string, number][] = [
      ['a'.repeat(160), 1],
      ['a'.repeat(161), 2],
      ['€'.repeat(80), 1],
      ['€'.repeat(81), 2],
      ['é'.repeat(160), 1],
      ['ś'.repeat(70), 1],
      ['ś'.repeat(71), 2],
      ['🙂'.repeat(35), 1],
      ['🙂'.repeat(36), 2],
    ];
    let expected = 500;
    for (const [text, parts] of cases) {
      assert.equal(countSegments(text).segments, parts, `${text.slice(0, 3)} x ${text.length}`);
      const sent = await call(orgId, amina, 'POST', '/send', {
        recipient: '+255 712 345 678',
        message: text,
      });
      assert.equal(sent.status, 200, JSON.stringify(sent.body));
      assert.deepEqual([sent.body.recipient, sent.body.status], ['255712345678', 'sent']);
      expected -= parts;
      assert.equal((await balance()).available_units, expected);
    }

    const before = (await allMessages()).total;
    const recipients = Array.from(
      { length: 300 },
      (_, i) => `2557120${String(i).padStart(5, '0')}`,
    );
    const refused = await call(orgId, amina, 'POST', '/bulk', {
      recipients,
      message: 'b'.repeat(200),
    });
    assert.equal(refused.status, 400);
    assert.match(refused.body.error, /Insufficient SMS balance: this send needs 600 units/);
    assert.equal((await allMessages()).total, before, 'nothing was sent');
    assert.equal((await balance()).available_units, expected, 'nothing was charged');

    const tooLong = await call(orgId, amina, 'POST', '/send', {
      recipient: '255712345678',
      message: 'x'.repeat(153 * 10 + 1),
    });
    assert.equal(tooLong.status, 400);
    assert.match(tooLong.body.error, /11 parts; at most 10/);
  });
});

describe('bulk sends', () => {
  test('messages start pending and settle on the clock; bad numbers are refused one by one', async () => {
    await buy('starter', 'completed');
    await service.control('PUT', '/control/sms', {
      failing_prefix: '255700',
      settle_after_ms: 5000,
    });
    const sent = await call(
      orgId,
      amina,
      'POST',
      '/bulk',
      {
        recipients: ['255712000001', '255700000002', '12ab', '255712000003'],
        message: 'Hello {{name}}, {{name}} owes {{amount}}',
        variables: {
          '255712000001': { name: 'Juma', amount: '5,000' },
          '255700000002': { name: 'Rehema', amount: '1' },
          '255712000003': {},
        },
      },
      200,
    );
    assert.deepEqual(
      [sent.body.sent_count, sent.body.failed_count, sent.body.total_messages],
      [3, 1, 4],
    );
    const batch = async () =>
      (await allMessages(`?batch_id=${String(sent.body.batch_id)}&limit=10`)).messages as {
        recipient: string;
        status: string;
        message: string;
      }[];
    const byRecipient = (list: { recipient: string; status: string; message: string }[]) =>
      Object.fromEntries(list.map((m) => [m.recipient, m]));
    let now = byRecipient(await batch());
    assert.equal(now['255712000001']?.message, 'Hello Juma, Juma owes 5,000');
    assert.equal(now['255712000003']?.message, 'Hello ,  owes ');
    assert.deepEqual(
      ['255712000001', '255700000002', '12ab'].map((r) => now[r]?.status),
      ['pending', 'pending', 'failed'],
    );
    assert.equal((await balance()).available_units, 497, 'only the three numbers are charged');

    await service.control('POST', '/control/clock', { advance_ms: 5000 });
    now = byRecipient(await batch());
    assert.deepEqual(
      ['255712000001', '255700000002', '255712000003'].map((r) => now[r]?.status),
      ['delivered', 'failed', 'delivered'],
    );
    const failedOnly = await allMessages('?status=failed&recipient=2557000');
    assert.equal(failedOnly.total, 1);
    // Dates are whole UTC days; instants (a local day's bounds sent by the client) are exact.
    const today = new Date().toISOString().slice(0, 10);
    assert.equal((await allMessages(`?from=${today}&to=${today}`)).total, 4);
    const before = new Date(Date.now() - 60_000).toISOString();
    assert.equal((await allMessages(`?to=${encodeURIComponent(before)}`)).total, 0);
    assert.equal((await allMessages(`?from=${encodeURIComponent(before)}`)).total, 4);
  });

  test('more than 10,000 recipients are refused with a message', async () => {
    await buy('gold', 'completed');
    const recipients = Array.from(
      { length: 10_001 },
      (_, i) => `25571${String(i).padStart(7, '0')}`,
    );
    const answer = await call(orgId, amina, 'POST', '/bulk', { recipients, message: 'Hi' });
    assert.equal(answer.status, 400);
    assert.match(answer.body.error, /at most 10,000/);
  });
});

describe('sender IDs', () => {
  test('a request is reviewed through the control interface and a rejected one resubmitted', async () => {
    const created = await call(
      orgId,
      amina,
      'POST',
      '/sender-ids/request',
      { sender_name: 'ACME', justification: 'Delivery notices' },
      201,
    );
    const duplicate = await call(orgId, amina, 'POST', '/sender-ids/request', {
      sender_name: 'acme',
      justification: 'Again please',
    });
    assert.equal(duplicate.status, 409);

    const refused = await service.control(
      'POST',
      `/control/sms/sender-ids/${String(created.body.id)}/review`,
      { status: 'rejected', review_note: 'Attach the licence' },
    );
    assert.deepEqual(
      [refused.body.status, refused.body.review_note],
      ['rejected', 'Attach the licence'],
    );
    await call(
      orgId,
      amina,
      'PUT',
      `/sender-ids/requests/${String(created.body.id)}/resubmit`,
      { sender_name: 'ACME', justification: 'Delivery notices, licence attached' },
      200,
    );
    const approved = await service.control(
      'POST',
      `/control/sms/sender-ids/${String(created.body.id)}/review`,
      { status: 'approved', telecoms: ['Vodacom', 'Airtel'] },
    );
    assert.deepEqual(approved.body.telecoms, ['Vodacom', 'Airtel']);
    const config = (await call(orgId, amina, 'GET', '/config', undefined, 200)).body;
    assert.deepEqual(config.sender_ids, ['ACME']);

    await buy('starter', 'completed');
    await call(
      orgId,
      amina,
      'POST',
      '/send',
      { recipient: '255712345678', message: 'Hi', sender_id: 'ACME' },
      200,
    );
    const unknown = await call(orgId, amina, 'POST', '/send', {
      recipient: '255712345678',
      message: 'Hi',
      sender_id: 'OTHER',
    });
    assert.equal(unknown.status, 400);
  });
});

test('another organisation is out of reach', async () => {
  for (const [method, path, body] of [
    ['GET', '/credits/balance'],
    ['GET', '/messages'],
    ['POST', '/send', { recipient: '255712345678', message: 'Hi' }],
    ['GET', '/sender-ids/requests'],
  ] as [string, string, unknown?][]) {
    const answer = await call(otherOrgId, amina, method, path, body);
    assert.equal(answer.status, 403, `${method} ${path}`);
  }
  assert.equal((await balance(zawadi, otherOrgId)).available_units, 0);
});
