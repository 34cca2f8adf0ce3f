import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { after, before, beforeEach, describe, test } from 'node:test';
import { PNG } from 'pngjs';
import {
  eventually,
  PASSWORD,
  orgCaller,
  seedAcme,
  startTestService,
  type TestService,
  type TestUser as User,
} from './helpers.ts';

let service: TestService;
let amina: User;
let legal: User;
let finance: User;
let orgId: string;
const call = orgCaller(() => service, 'api', '/contracts/orgs');
const DAY_MS = 24 * 60 * 60 * 1000;

before(async () => {
  service = await startTestService();
});
after(async () => {
  await service.close();
});

const READ_WRITE = ['contracts.contracts.read', 'contracts.contracts.write'];

async function giveRole(user: User, name: string) {
  const role = await service.api('POST', `/orgs/${orgId}/roles`, {
    token: amina.token,
    body: { name },
  });
  assert.equal(role.status, 201, JSON.stringify(role.body));
  const granted = await service.api('PUT', `/orgs/${orgId}/roles/${role.body.id}/permissions`, {
    token: amina.token,
    body: { permission_ids: READ_WRITE },
  });
  assert.equal(granted.status, 204);
  const set = await service.api('PUT', `/orgs/${orgId}/members/${user.id}/roles`, {
    token: amina.token,
    body: { role_ids: [role.body.id] },
  });
  assert.equal(set.status, 204);
}

beforeEach(async () => {
  service.reset();
  const seeded = await seedAcme(service, ['legal', 'finance']);
  ({ amina, legal, finance, orgId } = seeded);
  await giveRole(legal, 'Legal Reviewer');
  await giveRole(finance, 'Finance Approver');
});

const newContract = async (fields: Record<string, unknown> = {}, user = amina) =>
  (await call(orgId, user, 'POST', '/contracts', { title: 'Supply deal', ...fields }, 201)).body;
const move = (id: string, to: string, user = amina, expected = 200) =>
  call(orgId, user, 'POST', `/contracts/${id}/transition`, { to_status: to }, expected);
const statusOf = async (id: string) =>
  (await call(orgId, amina, 'GET', `/contracts/${id}`, undefined, 200)).body.status;
const advance = (ms: number) => service.control('POST', '/control/clock', { advance_ms: ms });

function png(ink: boolean): string {
  const image = new PNG({ width: 20, height: 10 });
  if (ink) for (let x = 2; x < 12; x += 1) image.data.set([0, 0, 0, 255], (5 * 20 + x) * 4);
  return PNG.sync.write(image).toString('base64');
}

/** A category whose REVIEW → APPROVED move needs the legal reviewer, then finance. */
async function gatedContract() {
  const category = (await call(orgId, amina, 'POST', '/categories', { name: 'Services' }, 201))
    .body;
  await call(
    orgId,
    amina,
    'PUT',
    `/workflow-configs/${category.id}`,
    {
      gates: [
        { from_status: 'REVIEW', to_status: 'APPROVED', role_name: 'Legal Reviewer' },
        { from_status: 'REVIEW', to_status: 'APPROVED', role_name: 'Finance Approver' },
      ],
    },
    200,
  );
  const contract = await newContract({ category_id: category.id });
  await move(contract.id, 'REVIEW');
  return contract.id as string;
}

describe('contract records', () => {
  test('bad input is refused with a reason and nothing is stored', async () => {
    const cases: [Record<string, unknown>, RegExp][] = [
      [{ effective_date: '2026-05-01', expiry_date: '2026-04-01' }, /expiry date cannot be before/],
      [{ value: '12abc' }, /"value" must be a number/],
      [{ currency: 'XYZ' }, /"currency" must be one of/],
      [{ title: '' }, /"title"/],
    ];
    for (const [fields, message] of cases) {
      const answer = await call(orgId, amina, 'POST', '/contracts', { title: 'x', ...fields });
      assert.equal(answer.status, 400, JSON.stringify(fields));
      assert.match(answer.body.error, message);
    }
    const list = await call(orgId, amina, 'GET', '/contracts', undefined, 200);
    assert.equal(list.body.total, 0);
  });

  test('a document upload refuses programs by name and by content, and keeps real files', async () => {
    const { id } = await newContract();
    const byName = await call(orgId, amina, 'POST', `/contracts/${id}/versions/upload-url`, {
      filename: 'setup.exe',
    });
    assert.equal(byName.status, 400);
    const upload = async (name: string, bytes: string) => {
      const ticket = (
        await call(
          orgId,
          amina,
          'POST',
          `/contracts/${id}/versions/upload-url`,
          { filename: name },
          200,
        )
      ).body;
      const put = await fetch(ticket.upload_url, {
        method: 'PUT',
        body: bytes,
        headers: { 'Content-Type': 'text/plain' },
      });
      assert.equal(put.status, 200);
      return call(orgId, amina, 'POST', `/contracts/${id}/versions/confirm`, {
        s3_key: ticket.s3_key,
      });
    };
    assert.equal((await upload('terms.txt', 'MZ\x90\x00 pretending')).status, 400);
    assert.equal((await upload('terms.txt', '1. Payment\nWithin 30 days.')).status, 201);
    const versions = (await call(orgId, amina, 'GET', `/contracts/${id}/versions`, undefined, 200))
      .body;
    assert.deepEqual(
      versions.map((one: { version_number: number; file_name: string }) => [
        one.version_number,
        one.file_name,
      ]),
      [[1, 'terms.txt']],
    );
    const link = (
      await call(
        orgId,
        amina,
        'GET',
        `/contracts/${id}/versions/${versions[0].id}/download-url`,
        undefined,
        200,
      )
    ).body;
    assert.equal(await (await fetch(link.download_url)).text(), '1. Payment\nWithin 30 days.');
  });
});

describe('search', () => {
  test('the index finds contracts by reference, for members who may read them', async () => {
    await newContract({
      title: 'Cold storage',
      reference_number: 'SA-2026-014',
      expiry_date: '2027-01-31',
    });
    const search = (user: User) =>
      service.api('GET', `/search/query?q=SA-2026&org_id=${orgId}&collections=contracts`, {
        token: user.token,
      });
    const found = await search(amina);
    const contracts = found.body.results.find(
      (one: { collection: string }) => one.collection === 'contracts',
    );
    assert.equal(contracts?.hits[0]?.document.title, 'Cold storage', JSON.stringify(found.body));
    assert.equal(
      contracts?.hits[0]?.document.expiry_date,
      Date.parse('2027-01-31T00:00:00Z') / 1000,
    );
    const outsider = (await service.users('outsider')).outsider as User;
    await service.api('POST', `/orgs/${orgId}/members`, {
      token: amina.token,
      body: { user_id: outsider.id },
    });
    const hidden = await search(outsider);
    assert.equal(hidden.status, 200);
    const none = hidden.body.results?.find(
      (one: { collection: string }) => one.collection === 'contracts',
    );
    assert.equal(none?.hits.length ?? 0, 0);
  });
});

describe('approval gates', () => {
  test('gates are decided in order, each only by its role, and the last approval moves the contract', async () => {
    const id = await gatedContract();
    const asked = await move(id, 'APPROVED');
    assert.equal(asked.body.status, 'approval_required');
    const [first, second] = asked.body.approvals;
    assert.deepEqual([first.role_name, second.role_name], ['Legal Reviewer', 'Finance Approver']);

    // Pending required gates: asking again does not move the contract.
    assert.equal((await move(id, 'APPROVED')).body.status, 'approval_required');
    assert.equal(await statusOf(id), 'REVIEW');

    const decide = (user: User, approvalId: string, status = 'APPROVED') =>
      call(orgId, user, 'POST', `/contracts/${id}/approvals/${approvalId}`, { status });
    assert.equal((await decide(amina, first.id)).status, 403, 'the admin does not hold the role');
    assert.equal((await decide(finance, second.id)).status, 400, 'finance waits for legal');
    assert.equal((await decide(finance, first.id)).status, 403, 'finance is not legal');
    assert.equal((await decide(legal, first.id)).status, 200);
    assert.equal(await statusOf(id), 'REVIEW');
    assert.equal((await decide(finance, second.id)).status, 200);
    assert.equal(await statusOf(id), 'APPROVED');
  });

  test('a rejection closes the request; asking again opens a new one', async () => {
    const id = await gatedContract();
    const first = (await move(id, 'APPROVED')).body.approvals[0];
    await call(
      orgId,
      legal,
      'POST',
      `/contracts/${id}/approvals/${first.id}`,
      { status: 'REJECTED', comments: 'Fix 4.2' },
      200,
    );
    const listed = (await call(orgId, amina, 'GET', `/contracts/${id}/approvals`, undefined, 200))
      .body.approvals;
    assert.deepEqual(
      listed.map((gate: { status: string }) => gate.status),
      ['REJECTED'],
    );
    const again = await move(id, 'APPROVED');
    assert.deepEqual(
      again.body.approvals.map((gate: { status: string }) => gate.status),
      ['PENDING', 'PENDING'],
    );
    assert.equal(await statusOf(id), 'REVIEW');
  });

  test('moves outside the life cycle are refused', async () => {
    const { id } = await newContract();
    assert.match((await move(id, 'ACTIVE', amina, 400)).body.error, /DRAFT cannot move to ACTIVE/);
  });
});

describe('signatures', () => {
  test('in order: only the current signer signs, a blank drawing is refused, completion signs the contract', async () => {
    const { id } = await newContract();
    await move(id, 'REVIEW');
    await move(id, 'APPROVED');
    const created = await call(
      orgId,
      amina,
      'POST',
      `/contracts/${id}/signature-requests`,
      {
        signing_mode: 'SEQUENTIAL',
        signers: [
          { signer_name: 'Legal', signer_user_id: legal.id },
          { signer_name: 'Finance', signer_user_id: finance.id },
        ],
      },
      201,
    );
    const [first, second] = created.body.signers;
    assert.deepEqual([first.status, second.status], ['NOTIFIED', 'PENDING']);
    const sign = (user: User, signerId: string, image: string, type = 'DRAW') =>
      call(orgId, user, 'POST', `/signers/${signerId}/sign`, {
        signature_image: image,
        signature_type: type,
      });

    assert.match((await sign(finance, second.id, png(true))).body.error, /not your turn/);
    assert.equal((await sign(finance, first.id, png(true))).status, 403);
    assert.match((await sign(legal, first.id, png(false))).body.error, /blank/);
    assert.equal((await sign(legal, first.id, png(true))).status, 200);
    assert.equal(await statusOf(id), 'APPROVED');
    const done = await sign(finance, second.id, png(true), 'TYPE');
    assert.equal(done.status, 200);
    assert.equal(done.body.status, 'COMPLETED');
    assert.equal(await statusOf(id), 'SIGNED');
  });
});

describe('on the clock', () => {
  test('an analysis goes PENDING → PROCESSING → COMPLETED as the clock advances', async () => {
    const { id } = await newContract({ description: 'Deliveries each week. Payment in 30 days.' });
    const ticket = (
      await call(
        orgId,
        amina,
        'POST',
        `/contracts/${id}/versions/upload-url`,
        { filename: 'deal.txt' },
        200,
      )
    ).body;
    await fetch(ticket.upload_url, {
      method: 'PUT',
      body: '1. Delivery\nWeekly.',
      headers: { 'Content-Type': 'text/plain' },
    });
    await call(
      orgId,
      amina,
      'POST',
      `/contracts/${id}/versions/confirm`,
      { s3_key: ticket.s3_key },
      201,
    );
    await call(
      orgId,
      amina,
      'POST',
      `/contracts/${id}/analyze`,
      { types: ['summary', 'clauses'] },
      202,
    );
    const states = async () =>
      (await call(orgId, amina, 'GET', `/contracts/${id}/analysis`, undefined, 200)).body.map(
        (one: { status: string }) => one.status,
      );
    assert.deepEqual(await states(), ['PENDING', 'PENDING']);
    await advance(2000);
    assert.deepEqual(await states(), ['PROCESSING', 'PROCESSING']);
    await advance(3000);
    const done = (await call(orgId, amina, 'GET', `/contracts/${id}/analysis`, undefined, 200))
      .body;
    assert.deepEqual(
      done.map((one: { status: string }) => one.status),
      ['COMPLETED', 'COMPLETED'],
    );
    assert.equal(done[1].result.clauses[0].title, 'Delivery');
  });

  test('a reminder fires on its day: marked sent and the owner notified', async () => {
    const now = (await service.control('GET', '/control/clock')).body.now_ms as number;
    const tomorrow = new Date(now + DAY_MS).toISOString().slice(0, 10);
    const { id } = await newContract();
    await call(
      orgId,
      amina,
      'POST',
      `/contracts/${id}/reminders`,
      { reminder_date: tomorrow, title: 'Check renewal' },
      201,
    );
    const sent = async () =>
      (await call(orgId, amina, 'GET', `/contracts/${id}/reminders`, undefined, 200)).body[0]
        .is_sent;
    assert.equal(await sent(), false);
    await advance(DAY_MS);
    // A day outlasts the session: sign in again to look.
    const login = await service.api('POST', '/auth/login', {
      body: { username: 'amina', password: PASSWORD },
    });
    amina = { id: amina.id, token: login.body.token };
    assert.equal(await sent(), true);
    const feed = await service.api('GET', `/orgs/${orgId}/notifications`, { token: amina.token });
    assert.ok(JSON.stringify(feed.body).includes('Check renewal'), JSON.stringify(feed.body));
  });
});

describe('webhooks', () => {
  let receiver: Server;
  let received: { headers: Record<string, unknown>; body: string }[];
  let address: string;
  before(async () => {
    receiver = createServer((request, response) => {
      let body = '';
      request.on('data', (chunk: Buffer) => (body += chunk.toString()));
      request.on('end', () => {
        received.push({ headers: request.headers, body });
        response.end('ok');
      });
    });
    await new Promise<void>((resolve) => receiver.listen(0, '127.0.0.1', resolve));
    address = `http://127.0.0.1:${String((receiver.address() as AddressInfo).port)}/hook`;
  });
  after(() => {
    receiver.close();
  });

  test('events arrive signed with the secret, which is never answered back', async () => {
    received = [];
    const refused = await call(orgId, amina, 'POST', '/webhooks', {
      url: 'ftp://example.com',
      events: ['contract.created'],
    });
    assert.equal(refused.status, 400);
    const hook = await call(
      orgId,
      amina,
      'POST',
      '/webhooks',
      { url: address, secret: 's3cret', events: ['contract.created'] },
      201,
    );
    assert.equal(JSON.stringify(hook.body).includes('s3cret'), false);
    assert.equal(hook.body.has_secret, true);
    await newContract({ title: 'Hooked' });
    await eventually(() => received.length === 1);
    const [delivery] = received;
    const expected = `sha256=${createHmac('sha256', 's3cret')
      .update(delivery?.body ?? '')
      .digest('hex')}`;
    assert.equal(delivery?.headers['x-velmora-signature'], expected);
    assert.equal(JSON.parse(delivery?.body ?? '{}').data.contract.title, 'Hooked');
    const tested = await call(
      orgId,
      amina,
      'POST',
      `/webhooks/${hook.body.id}/test`,
      undefined,
      200,
    );
    assert.equal(tested.body.success, true);
  });
});
