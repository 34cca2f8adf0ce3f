import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { SocketClient, eventually, sleep, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

async function teamOf(...names: string[]) {
  const users = await service.users(...names);
  await service.control('POST', '/control/seed', {
    orgs: [
      { name: 'Team', owner: names[0], members: names.slice(1).map((username) => ({ username })) },
    ],
  });
  return users;
}

const bulkPresence = async (token: string, ids: string[]) =>
  (await service.call('presence', 'GET', `/bulk?user_ids=${ids.join(',')}`, { token })).body;

describe('realtime connection', () => {
  test('a missing or unknown token is refused before the upgrade', async () => {
    await assert.rejects(SocketClient.open(service.service, ''), /HTTP 401/);
    await assert.rejects(SocketClient.open(service.service, 'made-up'), /HTTP 401/);
  });

  test('presence is online from the first socket to the last one, announced once each way', async () => {
    const { watcher, walker } = await teamOf('watcher', 'walker');
    const watching = await SocketClient.open(service.service, watcher!.token);
    const first = await SocketClient.open(service.service, walker!.token);
    const second = await SocketClient.open(service.service, walker!.token);
    try {
      const online = await watching.next('presence_update');
      assert.deepEqual(online.payload, { user_id: walker!.id, status: 'online' });
      assert.deepEqual(await bulkPresence(watcher!.token, [walker!.id, 'unknown-id']), [
        { user_id: walker!.id, status: 'online' },
        { user_id: 'unknown-id', status: 'offline' },
      ]);

      await first.close();
      await sleep(100);
      assert.equal(watching.events.filter((event) => event.type === 'presence_update').length, 0);
      assert.equal((await bulkPresence(watcher!.token, [walker!.id]))[0].status, 'online');

      await second.close();
      const offline = await watching.next('presence_update');
      assert.deepEqual(offline.payload, { user_id: walker!.id, status: 'offline' });
      assert.equal((await bulkPresence(watcher!.token, [walker!.id]))[0].status, 'offline');
    } finally {
      await Promise.all([watching.close(), first.close(), second.close()]);
    }
  });

  test('an event pushed to a user reaches every one of their windows', async () => {
    const { walker } = await service.users('walker');
    const windows = [
      await SocketClient.open(service.service, walker!.token),
      await SocketClient.open(service.service, walker!.token),
    ];
    try {
      const pushed = await service.control('POST', '/control/events', {
        user_id: walker!.id,
        type: 'reminder_fired',
        top_level: { reminder_id: 'r1' },
      });
      assert.deepEqual(pushed.body, { delivered: 2 });
      for (const window of windows) {
        const event = await window.next('reminder_fired');
        assert.equal(event.reminder_id, 'r1');
      }
    } finally {
      await Promise.all(windows.map((window) => window.close()));
    }
  });

  test('pings get no answer, broken frames get an error envelope, and both are logged', async () => {
    const { walker } = await service.users('walker');
    const window = await SocketClient.open(service.service, walker!.token);
    try {
      window.send({ type: 'ping' });
      window.send('not json');
      const error = await window.next('error');
      assert.match(error.payload.error, /not valid JSON/);
      await sleep(50);
      assert.deepEqual(window.events, [], 'nothing else was sent back');
      const log = (await service.control('GET', '/control/ws-messages')).body;
      assert.deepEqual(
        log.map((entry: { message: unknown; raw: unknown }) => entry.message ?? entry.raw),
        [{ type: 'ping' }, 'not json'],
      );
    } finally {
      await window.close();
    }
  });

  test('reset closes every socket', async () => {
    const { walker } = await service.users('walker');
    const window = await SocketClient.open(service.service, walker!.token);
    service.reset();
    await eventually(() => window.socket.readyState === window.socket.CLOSED);
  });

  test("dropping a user's connections closes their sockets and keeps their session", async () => {
    const { walker, other } = await service.users('walker', 'other');
    const dropped = await SocketClient.open(service.service, walker!.token);
    const kept = await SocketClient.open(service.service, other!.token);
    try {
      const answer = await service.control('POST', '/control/connections/drop', {
        user_id: walker!.id,
      });
      assert.deepEqual(answer.body, { dropped: 1 });
      await eventually(() => dropped.socket.readyState === dropped.socket.CLOSED);
      assert.equal(kept.socket.readyState, kept.socket.OPEN);
      const again = await SocketClient.open(service.service, walker!.token);
      await again.close();
    } finally {
      await kept.close();
    }
  });
});
