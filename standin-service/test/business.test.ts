import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { eventually, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(async () => {
  service.reset();
  await service.control('PUT', '/control/payments', {
    settle_after_ms: null,
    outcome: 'completed',
  });
});

const mobilePayment = {
  amount: 25000,
  payment_type: 'mobile',
  provider: 'mobile',
  phone_number: '255712345678',
  description: 'SMS package: Starter',
  metadata: { module: 'sms', package_id: 'starter' },
};

describe('payments', () => {
  test('a payment stays pending until the test settles it', async () => {
    const { payer, other } = await service.users('payer', 'other');
    const created = await service.api('POST', '/payments/create', {
      token: payer!.token,
      body: mobilePayment,
    });
    assert.equal(created.status, 201);
    const reference: string = created.body.reference;
    const read = async (token = payer!.token) =>
      service.api('GET', `/payments/${reference}`, { token });
    assert.equal((await read()).body.status, 'pending');
    assert.equal((await read(other!.token)).status, 404, "another user's payment is not visible");

    const settled = await service.control('POST', `/control/payments/${reference}/settle`, {
      status: 'failed',
      failure_reason: 'Insufficient balance',
    });
    assert.equal(settled.status, 200);
    const final = (await read()).body;
    assert.deepEqual([final.status, final.failure_reason], ['failed', 'Insufficient balance']);
    const twice = await service.control('POST', `/control/payments/${reference}/settle`, {
      status: 'completed',
    });
    assert.equal(twice.status, 400, 'a settled payment does not change again');
  });

  test('the settle timer completes payments by itself', async () => {
    const { payer } = await service.users('payer');
    await service.control('PUT', '/control/payments', {
      settle_after_ms: 50,
      outcome: 'completed',
    });
    const created = await service.api('POST', '/payments/create', {
      token: payer!.token,
      body: { amount: 1000, payment_type: 'card', description: 'Card test' },
    });
    assert.deepEqual([created.body.provider, created.body.phone_number], ['card', null]);
    await eventually(
      async () =>
        (await service.api('GET', `/payments/${created.body.reference}`, { token: payer!.token }))
          .body.status === 'completed',
    );
  });

  test('bad payment requests are refused', async () => {
    const { payer } = await service.users('payer');
    const cases: Array<[string, unknown, RegExp]> = [
      ['mobile without phone', { ...mobilePayment, phone_number: undefined }, /phone_number/],
      ['short phone', { ...mobilePayment, phone_number: '25571234' }, /255 followed by nine/],
      ['zero amount', { ...mobilePayment, amount: 0 }, /above 0/],
      ['fractional amount', { ...mobilePayment, amount: 10.5 }, /whole number/],
      ['unknown type', { ...mobilePayment, payment_type: 'cash' }, /"mobile", "card"/],
    ];
    for (const [name, body, pattern] of cases) {
      const answer = await service.api('POST', '/payments/create', { token: payer!.token, body });
      assert.equal(answer.status, 400, name);
      assert.match(answer.body.error, pattern, name);
    }
  });
});

describe('media', () => {
  const upload = (
    token: string | undefined,
    bytes: Uint8Array<ArrayBuffer>,
    name = 'photo.png',
    type = 'image/png',
  ) => {
    const form = new FormData();
    form.append('file', new Blob([bytes], { type }), name);
    return service.call('media', 'POST', '/upload', { rawBody: form, ...(token ? { token } : {}) });
  };

  test('an upload comes back byte for byte to its owner and fellow members only', async () => {
    const { owner, colleague, outsider } = await service.users('owner', 'colleague', 'outsider');
    await service.control('POST', '/control/seed', {
      orgs: [
        { name: 'Shared', owner: 'owner', members: [{ username: 'colleague', role: 'member' }] },
      ],
    });
    const bytes = new Uint8Array([137, 80, 78, 71, 0, 1, 2, 3, 255]);
    const uploaded = await upload(owner!.token, bytes, '../../etc/avatar.png');
    assert.equal(uploaded.status, 201);
    assert.deepEqual(
      { ...uploaded.body, attachment_id: undefined },
      { attachment_id: undefined, file_name: 'avatar.png', file_size: 9, mime_type: 'image/png' },
    );
    const url = `${service.service.urls.media}/${uploaded.body.attachment_id}`;
    const fetchAs = (token?: string) =>
      fetch(url, token ? { headers: { Authorization: `Bearer ${token}` } } : {});
    for (const reader of [owner!, colleague!]) {
      const download = await fetchAs(reader.token);
      assert.equal(download.status, 200);
      assert.equal(download.headers.get('content-type'), 'image/png');
      assert.deepEqual(new Uint8Array(await download.arrayBuffer()), bytes);
    }
    assert.equal((await fetchAs(outsider!.token)).status, 403);
    assert.equal((await fetchAs()).status, 401);
    assert.equal((await upload(undefined, bytes)).status, 401);
  });

  test('oversized uploads and forms without a file are refused', async () => {
    const { owner } = await service.users('owner');
    await service.control('PUT', '/control/settings', { max_upload_bytes: 1024 });
    try {
      const tooBig = await upload(owner!.token, new Uint8Array(2048));
      assert.equal(tooBig.status, 413);
      assert.match(tooBig.body.error, /larger than/);
      const form = new FormData();
      form.append('note', 'no file here');
      const empty = await service.call('media', 'POST', '/upload', {
        rawBody: form,
        token: owner!.token,
      });
      assert.equal(empty.status, 400);
      const json = await service.call('media', 'POST', '/upload', {
        body: {},
        token: owner!.token,
      });
      assert.equal(json.status, 400);
    } finally {
      await service.control('PUT', '/control/settings', { max_upload_bytes: 25 * 1024 * 1024 });
    }
  });
});

describe('analytics and offline sync', () => {
  test('the dashboard sums tracked events, members and installed apps over the period', async () => {
    const seeded = await service.control('POST', '/control/seed', {
      users: [
        { username: 'boss', password: 'long-password', sign_in: true },
        { username: 'worker', password: 'long-password', sign_in: true },
      ],
      orgs: [
        {
          name: 'Shop',
          owner: 'boss',
          members: [{ username: 'worker' }],
          install: ['it-helpdesk'],
        },
      ],
    });
    const { boss, worker } = seeded.body.users;
    const orgId = seeded.body.orgs.shop.id;
    for (const [token, event] of [
      [boss.token, 'message_sent'],
      [worker.token, 'message_sent'],
      [worker.token, 'call_made'],
    ]) {
      await service.api('POST', '/analytics/track', {
        token,
        body: { org_id: orgId, event_type: event, metadata: {} },
      });
    }
    const now = Date.now();
    const from = new Date(now - 7 * 86400000).toISOString();
    const to = new Date(now + 1000).toISOString();
    const board = await service.api(
      'GET',
      `/analytics/orgs/${orgId}/dashboard?from=${from}&to=${to}`,
      {
        token: worker.token,
      },
    );
    assert.equal(board.status, 200);
    const { message_trend: trend, ...figures } = board.body;
    assert.deepEqual(
      [
        figures.total_messages,
        figures.total_calls,
        figures.active_users,
        figures.total_members,
        figures.apps_installed,
      ],
      [2, 1, 2, 2, 1],
    );
    assert.equal(trend.at(-1).count, 2);
    assert.equal(
      trend.reduce((sum: number, day: { count: number }) => sum + day.count, 0),
      2,
    );
    const backwards = await service.api(
      'GET',
      `/analytics/orgs/${orgId}/dashboard?from=${to}&to=${from}`,
      {
        token: worker.token,
      },
    );
    assert.equal(backwards.status, 400);
  });

  test('changes pushed from one device are pulled by the other devices of the same user', async () => {
    const { walker, other } = await service.users('walker', 'other');
    const pushed = await service.api('POST', '/sync/push', {
      token: walker!.token,
      body: {
        device_id: 'laptop',
        changes: [
          { entity_type: 'note', entity_id: 'n1', operation: 'create', data: { text: 'hi' } },
        ],
      },
    });
    assert.equal(pushed.body.accepted, 1);
    const status = await service.api('GET', '/sync/status/phone', { token: walker!.token });
    assert.equal(status.body.pending_changes, 1);
    const pulled = await service.api(
      'GET',
      '/sync/pull?device_id=phone&last_sync_at=1970-01-01T00:00:00Z',
      {
        token: walker!.token,
      },
    );
    assert.deepEqual(
      pulled.body.changes.map((change: { entity_id: string; device_id: string }) => [
        change.entity_id,
        change.device_id,
      ]),
      [['n1', 'laptop']],
    );
    const own = await service.api('GET', '/sync/pull?device_id=laptop', { token: walker!.token });
    assert.deepEqual(own.body.changes, [], 'a device does not get its own changes back');
    const stranger = await service.api('GET', '/sync/pull?device_id=phone', {
      token: other!.token,
    });
    assert.deepEqual(stranger.body.changes, []);
    const bad = await service.api('GET', '/sync/pull?device_id=phone&last_sync_at=yesterday', {
      token: walker!.token,
    });
    assert.equal(bad.status, 400);
  });
});
