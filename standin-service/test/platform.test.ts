import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { request as httpRequest } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, beforeEach, describe, test } from 'node:test';
import { allAreas } from '../src/areas/index.ts';
import { onPaymentCompleted } from '../src/areas/payments.ts';
import { confirmUpload, issueDownload, issueUpload } from '../src/areas/media/index.ts';
import type { Area } from '../src/core/context.ts';
import { receiveFile } from '../src/core/files.ts';
import { megabytes } from '../src/core/http.ts';
import {
  PASSWORD,
  SocketClient,
  eventually,
  startTestService,
  type TestService,
} from './helpers.ts';

const folder = mkdtempSync(join(tmpdir(), 'standin-platform-'));
after(() => rmSync(folder, { recursive: true, force: true }));

// Routes that take larger JSON than the global limit, and a form with a file on another address.
const bulkProbe: Area = {
  name: 'bulk-probe',
  routes: {
    vfd(app) {
      app.post('/scan-probe', async (request) => {
        const file = await receiveFile(request, { maxBytes: 1024 });
        return {
          name: file.fileName,
          type: file.mimeType,
          size: file.bytes.length,
          fields: file.fields,
        };
      });
    },
    api(app) {
      app.post('/bulk-probe', { bodyLimit: megabytes(4) }, async (request) => ({
        rows: (request.body as { rows: unknown[] }).rows.length,
      }));
    },
  },
};

let service: TestService;
before(async () => {
  service = await startTestService({ areas: [...allAreas, bulkProbe] });
});
after(() => service.close());
beforeEach(() => service.reset());

describe('timed work', () => {
  test('a settlement scheduled before a restart runs after it, when the clock reaches it', async () => {
    const databaseFile = join(folder, 'timers.db');
    const first = await startTestService({
      databaseFile,
      settings: { payments: { settleAfterMs: 60_000 } },
    });
    let reference: string;
    let token: string;
    try {
      ({ token } = (await first.users('payer')).payer!);
      const created = await first.api('POST', '/payments/create', {
        token,
        body: { amount: 5000, payment_type: 'card', description: 'SMS package' },
      });
      assert.equal(created.status, 201);
      reference = created.body.reference;
      await first.control('POST', '/control/clock', { advance_seconds: 30 });
    } finally {
      await first.close();
    }

    const second = await startTestService({ databaseFile });
    try {
      const status = async () =>
        (await second.api('GET', `/payments/${reference}`, { token })).body.status;
      assert.equal(await status(), 'pending');
      assert.equal((await second.control('GET', '/control/jobs')).body.length, 1);
      await second.control('POST', '/control/clock', { advance_seconds: 29 });
      assert.equal(await status(), 'pending', 'the clock kept its 30 s across the restart');
      await second.control('POST', '/control/clock', { advance_seconds: 2 });
      assert.equal(await status(), 'completed');
      assert.deepEqual((await second.control('GET', '/control/jobs')).body, []);
    } finally {
      await second.close();
    }
  });

  test('a settlement whose follow-up fails leaves the payment pending', async () => {
    const { payer } = await service.users('payer');
    let failNext = true;
    onPaymentCompleted((ctx, payment) => {
      if (!failNext || payment.description !== 'credit that fails') return;
      ctx.store.collection<{ id: string }>('credits').insert({ id: payment.id });
      throw new Error('crediting failed halfway');
    });
    const created = await service.api('POST', '/payments/create', {
      token: payer!.token,
      body: { amount: 1000, payment_type: 'card', description: 'credit that fails' },
    });
    const settle = () =>
      service.control('POST', `/control/payments/${created.body.reference}/settle`, {
        status: 'completed',
      });
    assert.equal((await settle()).status, 500);
    const stored = await service.api('GET', `/payments/${created.body.reference}`, {
      token: payer!.token,
    });
    assert.equal(stored.body.status, 'pending');
    assert.equal(service.service.ctx.store.collection('credits').count(), 0);
    failNext = false;
    assert.equal((await settle()).body.status, 'completed');
  });
});

describe('uploads', () => {
  test('a pre-signed address takes one PUT of raw bytes, without a token, until it expires', async () => {
    const { owner } = await service.users('owner');
    const ctx = service.service.ctx;
    const issued = issueUpload(ctx, {
      ownerId: owner!.id,
      purpose: 'contracts.version',
      fileName: 'deal.pdf',
    });
    const bytes = Buffer.from('%PDF-1.7 a contract');
    const put = (url: string, body: Buffer, type = 'application/pdf') =>
      fetch(url, { method: 'PUT', headers: { 'Content-Type': type }, body: new Uint8Array(body) });

    assert.throws(
      () => confirmUpload(ctx, issued.key, owner!.id, 'contracts.version'),
      /not been uploaded/,
    );
    assert.equal((await put(issued.upload_url, bytes)).status, 200);
    assert.equal((await put(issued.upload_url, bytes)).status, 403, 'an address works once');
    assert.throws(
      () => confirmUpload(ctx, issued.key, 'someone-else', 'contracts.version'),
      /No upload/,
    );
    const media = confirmUpload(ctx, issued.key, owner!.id, 'contracts.version');
    assert.deepEqual(
      [media.file_name, media.mime_type, media.file_size],
      ['deal.pdf', 'application/pdf', bytes.length],
    );
    assert.throws(
      () => confirmUpload(ctx, issued.key, owner!.id, 'contracts.version'),
      /already been confirmed/,
    );

    const download = issueDownload(ctx, media.id, 60);
    const fetched = await fetch(download.download_url);
    assert.equal(fetched.status, 200);
    assert.deepEqual(Buffer.from(await fetched.arrayBuffer()), bytes);

    const json = issueUpload(ctx, {
      ownerId: owner!.id,
      purpose: 'sanarel.document',
      fileName: 'data.json',
    });
    assert.equal(
      (await put(json.upload_url, Buffer.from('{"any":"type"}'), 'application/json')).status,
      200,
    );
    const small = issueUpload(ctx, {
      ownerId: owner!.id,
      purpose: 'x',
      fileName: 'big.bin',
      maxBytes: 10,
    });
    assert.equal(
      (await put(small.upload_url, Buffer.alloc(11), 'application/octet-stream')).status,
      413,
    );
    const late = issueUpload(ctx, {
      ownerId: owner!.id,
      purpose: 'x',
      fileName: 'late.txt',
      ttlSeconds: 60,
    });
    await service.control('POST', '/control/clock', { advance_seconds: 61 });
    assert.equal((await put(late.upload_url, Buffer.from('late'), 'text/plain')).status, 403);
    assert.equal(
      (await fetch(download.download_url)).status,
      403,
      'the download address expired too',
    );
  });

  test('a route may take more JSON than the global limit; others answer 413', async () => {
    const { owner } = await service.users('owner');
    const rows = Array.from({ length: 30_000 }, (_, index) => ({
      registration: `T ${index} ABC`,
      make: 'Toyota',
    }));
    const big = await service.api('POST', '/bulk-probe', { token: owner!.token, body: { rows } });
    assert.deepEqual([big.status, big.body], [200, { rows: 30_000 }]);
    const elsewhere = await service.api('POST', '/sync/push', {
      token: owner!.token,
      body: { rows },
    });
    assert.equal(elsewhere.status, 413);
  });

  test('any address takes a form with a file, against the limit of its route', async () => {
    const { owner } = await service.users('owner');
    const form = (size: number) => {
      const data = new FormData();
      data.append('kind', 'receipt');
      data.append('file', new Blob([new Uint8Array(size)], { type: 'image/png' }), 'receipt.png');
      return data;
    };
    const scan = (size: number) =>
      service.call('vfd', 'POST', '/scan-probe', { token: owner!.token, rawBody: form(size) });
    assert.deepEqual((await scan(1000)).body, {
      name: 'receipt.png',
      type: 'image/png',
      size: 1000,
      fields: { kind: 'receipt' },
    });
    assert.equal((await scan(1025)).status, 413);
  });
});

describe('accounts', () => {
  test('two registrations at once make one account', async () => {
    const register = (email: string) =>
      service.api('POST', '/auth/register', {
        body: { username: 'twin', display_name: 'Twin', email, password: PASSWORD },
      });
    const answers = await Promise.all([register('one@example.test'), register('two@example.test')]);
    assert.deepEqual(answers.map((answer) => answer.status).sort(), [201, 409]);
    const sameEmail = await Promise.all([
      service.api('POST', '/auth/register', {
        body: {
          username: 'first',
          display_name: 'First',
          email: 'same@example.test',
          password: PASSWORD,
        },
      }),
      service.api('POST', '/auth/register', {
        body: {
          username: 'second',
          display_name: 'Second',
          email: 'SAME@example.test',
          password: PASSWORD,
        },
      }),
    ]);
    assert.deepEqual(sameEmail.map((answer) => answer.status).sort(), [201, 409]);
  });

  test("a username may not be someone else's e-mail address, nor an address someone's username", async () => {
    const { amina } = await service.users('amina');
    const attempts = [
      { username: 'amina@example.test', email: 'other@example.test', status: 400 },
      { username: 'stranger@example.test', email: 'mine@example.test', status: 400 },
      { username: 'fine', email: 'amina', status: 400 },
      { username: 'self@example.test', email: 'self@example.test', status: 201 },
    ];
    for (const attempt of attempts) {
      const answer = await service.api('POST', '/auth/register', {
        body: {
          username: attempt.username,
          display_name: 'X',
          email: attempt.email,
          password: PASSWORD,
        },
      });
      assert.equal(
        answer.status,
        attempt.status,
        `${attempt.username} / ${attempt.email}: ${answer.body.error}`,
      );
    }
    const taken = await service.api('POST', '/auth/register', {
      body: { username: 'ally', display_name: 'X', email: 'Self@Example.test', password: PASSWORD },
    });
    assert.equal(taken.status, 409);
    // Once its owner moves to another address, a username in e-mail form is no one's address.
    const seeded = await service.control('POST', '/control/seed', {
      users: [
        {
          username: 'kim@example.test',
          email: 'kim@example.test',
          password: PASSWORD,
          sign_in: true,
        },
      ],
    });
    const kim = seeded.body.users['kim@example.test'];
    await service.api('POST', '/users/me/change-email', {
      token: kim.token,
      body: { new_email: 'kim@new.test' },
    });
    const [mail] = (await service.control('GET', '/control/outbox?to=kim@new.test')).body;
    const moved = await service.api('POST', '/users/me/confirm-email', {
      token: kim.token,
      body: { otp: mail.code },
    });
    assert.equal(moved.body.email, 'kim@new.test');
    const change = await service.api('POST', '/users/me/change-email', {
      token: amina!.token,
      body: { new_email: 'kim@example.test' },
    });
    assert.equal(change.status, 409);
    assert.match(change.body.error, /username of another account/);
  });

  test('signing out everywhere or an expired token closes the sockets opened with it', async () => {
    const { amina, baraka } = await service.users('amina', 'baraka');
    const revoked = await SocketClient.open(service.service, amina!.token);
    const closedWith = (client: SocketClient) =>
      new Promise<number>((resolve) => client.socket.once('close', (code) => resolve(code)));
    const revokedClose = closedWith(revoked);
    await service.control('POST', '/control/tokens/expire', { user_id: amina!.id });
    assert.equal(await revokedClose, 4401);

    const expiring = await SocketClient.open(service.service, baraka!.token);
    const expiredClose = closedWith(expiring);
    await service.control('POST', '/control/clock', { advance_seconds: 11 * 60 * 60 });
    assert.equal(expiring.socket.readyState, expiring.socket.OPEN);
    await service.control('POST', '/control/clock', { advance_seconds: 60 * 60 });
    assert.equal(await expiredClose, 4401);
    assert.equal((await service.api('GET', '/users/me', { token: baraka!.token })).status, 401);
  });
});

describe('realtime and control', () => {
  test('several areas may handle one client message type', async () => {
    const { amina } = await service.users('amina');
    const heard: string[] = [];
    service.service.ctx.hub.onClientMessage('probe_typing', (userId) =>
      heard.push(`chat:${userId}`),
    );
    service.service.ctx.hub.onClientMessage('probe_typing', (userId) =>
      heard.push(`presence:${userId}`),
    );
    const client = await SocketClient.open(service.service, amina!.token);
    client.send({ type: 'probe_typing', payload: {} });
    await eventually(() => heard.length === 2);
    assert.deepEqual(heard, [`chat:${amina!.id}`, `presence:${amina!.id}`]);
    await client.close();
  });

  test('the control interface takes JSON on its own address only, and reset restores settings', async () => {
    const port = service.service.ports.control;
    const raw = (
      headers: Record<string, string>,
      body = '',
      method = 'POST',
      path = '/control/reset',
    ) =>
      new Promise<number>((resolve, reject) => {
        const call = httpRequest({ host: '127.0.0.1', port, method, path, headers }, (response) => {
          response.resume();
          resolve(response.statusCode ?? 0);
        });
        call.on('error', reject);
        call.end(body);
      });
    assert.equal(await raw({ Host: 'evil.example:80', 'Content-Type': 'application/json' }), 403);
    assert.equal(await raw({ Host: `localhost:${port}`, 'Content-Type': 'text/plain' }, '{}'), 415);
    assert.equal(await raw({ Host: `localhost:${port}` }), 415);
    assert.equal(await raw({ Host: 'rebound.example' }, '', 'GET', '/control/outbox'), 403);
    assert.equal(await raw({ Host: `127.0.0.1:${port}` }, '', 'GET', '/control/health'), 200);

    const changed = await service.control('PUT', '/control/settings', { token_ttl_seconds: 5 });
    assert.equal(changed.body.token_ttl_seconds, 5);
    await service.control('PUT', '/control/payments', { settle_after_ms: 1 });
    assert.equal((await service.control('POST', '/control/reset')).status, 204);
    const restored = await service.control('PUT', '/control/settings', {});
    assert.equal(restored.body.token_ttl_seconds, 12 * 60 * 60);
    assert.equal(
      (await service.control('PUT', '/control/payments', {})).body.settle_after_ms,
      null,
    );
  });
});
