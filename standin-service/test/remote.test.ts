import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { SocketClient, eventually, sleep, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

type User = { id: string; token: string };
type Name = 'amina' | 'baraka' | 'neema' | 'zawadi' | 'juma' | 'omari';

async function people() {
  return (await service.users('amina', 'baraka', 'neema', 'zawadi', 'juma', 'omari')) as Record<
    Name,
    User
  >;
}

const remote = (method: string, path: string, token: string, body?: unknown) =>
  service.call('remote', method, path, { token, ...(body === undefined ? {} : { body }) });

async function request(admin: User, target: User, reason?: string) {
  const created = await remote('POST', '/sessions', admin.token, {
    target_user_id: target.id,
    ...(reason ? { reason } : {}),
  });
  assert.equal(created.status, 201, JSON.stringify(created.body));
  return created.body as { id: string; session_token: string };
}

const statusOf = async (user: User, id: string) =>
  (await remote('GET', '/sessions', user.token)).body.find(
    (session: { id: string }) => session.id === id,
  )?.status;

describe('remote support sessions', () => {
  test('a request is approved, signals pass both ways, control is handed over and either side ends it', async () => {
    const { amina, baraka } = await people();
    const admin = await SocketClient.open(service.service, amina.token);
    const target = await SocketClient.open(service.service, baraka.token);
    try {
      const created = await request(amina, baraka, 'Printer driver');
      assert.equal(created.session_token.length >= 32, true);
      const {
        id,
        session_token: token,
        created_at: _at,
        ...rest
      } = created as never as Record<string, unknown>;
      assert.deepEqual(rest, {
        admin_id: amina.id,
        target_user_id: baraka.id,
        reason: 'Printer driver',
        status: 'pending',
        control_enabled: false,
        ended_at: null,
      });
      assert.deepEqual((await target.next('remote_session_request')).payload, {
        session_id: id,
        admin_id: amina.id,
        admin_name: 'amina',
        reason: 'Printer driver',
      });

      const offer = { type: 'offer', sdp: 'v=0 ...' };
      const sent = await remote('POST', `/sessions/${id}/signal`, amina.token, {
        signal_type: 'offer',
        data: offer,
      });
      assert.deepEqual([sent.status, sent.body], [200, { ok: true }]);
      assert.deepEqual((await target.next('remote_signal')).payload, {
        session_id: id,
        signal_type: 'offer',
        data: offer,
      });

      const approved = await remote('PUT', `/sessions/${id}/approve`, baraka.token);
      assert.equal(approved.status, 200);
      assert.equal(approved.body.ok, true);
      assert.equal(approved.body.status, 'active');
      assert.equal('session_token' in approved.body, false);
      assert.deepEqual((await admin.next('remote_session_approved')).payload, {
        session_id: id,
        session_token: token,
      });

      await remote('POST', `/sessions/${id}/signal`, baraka.token, {
        signal_type: 'ice_candidate',
        data: { candidate: 'c1' },
      });
      assert.deepEqual((await admin.next('remote_signal')).payload.data, { candidate: 'c1' });

      const control = await remote('PUT', `/sessions/${id}/control`, baraka.token, {
        enabled: true,
      });
      assert.deepEqual([control.body.ok, control.body.control_enabled], [true, true]);
      assert.deepEqual((await admin.next('remote_control_toggled')).payload, {
        session_id: id,
        enabled: true,
      });

      for (const user of [amina, baraka]) {
        const list = await remote('GET', '/sessions', user.token);
        assert.deepEqual(
          list.body.map((session: Record<string, unknown>) => [
            session.id,
            'session_token' in session,
          ]),
          [[id, false]],
        );
      }

      const ended = await remote('PUT', `/sessions/${id}/end`, amina.token);
      assert.deepEqual([ended.status, ended.body.ok, ended.body.status], [200, true, 'ended']);
      assert.ok(ended.body.ended_at);
      assert.deepEqual((await target.next('remote_session_ended')).payload, { session_id: id });
      // Ending it again changes nothing and tells no one.
      const again = await remote('PUT', `/sessions/${id}/end`, baraka.token);
      assert.deepEqual([again.status, again.body.ended_at], [200, ended.body.ended_at]);
      await sleep(100);
      assert.equal(admin.events.filter((event) => event.type === 'remote_session_ended').length, 0);

      // A rejected request is over for both.
      const second = await request(amina, baraka);
      assert.equal((await target.next('remote_session_request')).payload.reason, null);
      const rejected = await remote('PUT', `/sessions/${second.id}/reject`, baraka.token);
      assert.deepEqual([rejected.status, rejected.body.ok], [200, true]);
      assert.deepEqual((await admin.next('remote_session_rejected')).payload, {
        session_id: second.id,
      });
      const history = await remote('GET', '/sessions', amina.token);
      assert.deepEqual(
        history.body.map((session: { status: string }) => session.status),
        ['rejected', 'ended'],
        'newest first',
      );
    } finally {
      await Promise.all([admin.close(), target.close()]);
    }
  });

  test('only the right person acts on a session, and only in the right state', async () => {
    const users = await people();
    const { amina, baraka, neema, zawadi, juma, omari } = users;
    const pending = await request(amina, baraka);
    const active = await request(neema, zawadi);
    assert.equal((await remote('PUT', `/sessions/${active.id}/approve`, zawadi.token)).status, 200);
    const ended = await request(juma, omari);
    assert.equal((await remote('PUT', `/sessions/${ended.id}/end`, omari.token)).status, 200);
    const sessions = { pending: pending.id, active: active.id, ended: ended.id } as const;

    const cases: {
      as: Name;
      method: string;
      path: string;
      body?: unknown;
      status: number;
      error: RegExp;
    }[] = [
      {
        as: 'juma',
        method: 'POST',
        path: '/sessions',
        body: { target_user_id: juma.id },
        status: 400,
        error: /yourself/,
      },
      {
        as: 'juma',
        method: 'POST',
        path: '/sessions',
        body: {},
        status: 400,
        error: /"target_user_id" is required/,
      },
      {
        as: 'juma',
        method: 'POST',
        path: '/sessions',
        body: { target_user_id: 'nobody' },
        status: 404,
        error: /No user/,
      },
      {
        as: 'juma',
        method: 'POST',
        path: '/sessions',
        body: { target_user_id: baraka.id },
        status: 409,
        error: /already in a remote session/,
      },
      {
        as: 'juma',
        method: 'POST',
        path: '/sessions',
        body: { target_user_id: neema.id },
        status: 409,
        error: /already in a remote session/,
      },
      {
        as: 'amina',
        method: 'PUT',
        path: 'pending/approve',
        status: 403,
        error: /Only the person being helped/,
      },
      {
        as: 'omari',
        method: 'PUT',
        path: 'pending/approve',
        status: 404,
        error: /No remote session of yours/,
      },
      {
        as: 'baraka',
        method: 'PUT',
        path: 'missing/approve',
        status: 404,
        error: /No remote session of yours/,
      },
      { as: 'zawadi', method: 'PUT', path: 'active/approve', status: 409, error: /is active/ },
      {
        as: 'amina',
        method: 'PUT',
        path: 'pending/reject',
        status: 403,
        error: /Only the person being helped/,
      },
      { as: 'zawadi', method: 'PUT', path: 'active/reject', status: 409, error: /is active/ },
      {
        as: 'omari',
        method: 'PUT',
        path: 'active/end',
        status: 404,
        error: /No remote session of yours/,
      },
      {
        as: 'neema',
        method: 'PUT',
        path: 'active/control',
        body: { enabled: true },
        status: 403,
        error: /Only the person being helped/,
      },
      {
        as: 'baraka',
        method: 'PUT',
        path: 'pending/control',
        body: { enabled: true },
        status: 409,
        error: /is pending/,
      },
      {
        as: 'zawadi',
        method: 'PUT',
        path: 'active/control',
        body: { enabled: 'yes' },
        status: 400,
        error: /"enabled" must be true or false/,
      },
      {
        as: 'omari',
        method: 'POST',
        path: 'active/signal',
        body: { signal_type: 'offer', data: {} },
        status: 404,
        error: /No remote session of yours/,
      },
      {
        as: 'neema',
        method: 'POST',
        path: 'active/signal',
        body: { signal_type: 'hello', data: {} },
        status: 400,
        error: /"signal_type" must be one of/,
      },
      {
        as: 'neema',
        method: 'POST',
        path: 'active/signal',
        body: { signal_type: 'offer', data: 'sdp' },
        status: 400,
        error: /"data" must be an object/,
      },
      {
        as: 'neema',
        method: 'POST',
        path: 'active/signal',
        body: { signal_type: 'offer', data: { sdp: 'x'.repeat(70_000) } },
        status: 400,
        error: /at most 64 KB/,
      },
      {
        as: 'juma',
        method: 'POST',
        path: 'ended/signal',
        body: { signal_type: 'offer', data: {} },
        status: 409,
        error: /is ended/,
      },
    ];
    for (const entry of cases) {
      const [key, action] = entry.path.split('/');
      const path = entry.path.startsWith('/')
        ? entry.path
        : `/sessions/${sessions[key as keyof typeof sessions] ?? key}/${action}`;
      const answer = await remote(entry.method, path, users[entry.as].token, entry.body);
      const what = `${entry.as} ${entry.method} ${entry.path}`;
      assert.equal(answer.status, entry.status, `${what}: ${JSON.stringify(answer.body)}`);
      assert.match(answer.body.error, entry.error, what);
    }
    assert.deepEqual(
      [
        await statusOf(amina, pending.id),
        await statusOf(neema, active.id),
        await statusOf(juma, ended.id),
      ],
      ['pending', 'active', 'ended'],
      'refused requests changed nothing',
    );
    const unauthenticated = await service.call('remote', 'GET', '/sessions');
    assert.equal(unauthenticated.status, 401);
  });

  test("a session ends when either person's last window closes", async () => {
    const { amina, baraka, neema, zawadi } = await people();
    const admin = await SocketClient.open(service.service, amina.token);
    const windows = [
      await SocketClient.open(service.service, baraka.token),
      await SocketClient.open(service.service, baraka.token),
    ];
    const pendingAdmin = await SocketClient.open(service.service, neema.token);
    try {
      const active = await request(amina, baraka);
      await remote('PUT', `/sessions/${active.id}/approve`, baraka.token);
      const pending = await request(neema, zawadi);
      assert.equal((await service.control('GET', '/control/remote-sessions')).body.length, 2);

      await windows[0]!.close();
      await sleep(100);
      assert.equal(await statusOf(amina, active.id), 'active', 'one window is still open');
      await windows[1]!.close();
      assert.deepEqual((await admin.next('remote_session_ended')).payload, {
        session_id: active.id,
      });
      assert.equal(await statusOf(amina, active.id), 'ended');

      // A pending request ends with its admin's window, before anyone answered.
      await pendingAdmin.close();
      await eventually(async () => (await statusOf(zawadi, pending.id)) === 'ended');
      assert.deepEqual((await service.control('GET', '/control/remote-sessions')).body, []);
    } finally {
      await Promise.all([admin, ...windows, pendingAdmin].map((socket) => socket.close()));
    }
  });

  test('the remote address answers the desktop window origin, preflight included', async () => {
    const preflight = await service.call('remote', 'OPTIONS', '/sessions', {
      headers: {
        Origin: 'velmora://localhost',
        'Access-Control-Request-Method': 'PUT',
        'Access-Control-Request-Headers': 'authorization,content-type',
      },
    });
    assert.equal(preflight.headers.get('access-control-allow-origin'), 'velmora://localhost');
    assert.match(preflight.headers.get('access-control-allow-methods') ?? '', /PUT/);
    const refused = await service.call('remote', 'GET', '/sessions', {
      headers: { Origin: 'http://evil.example' },
    });
    assert.equal(refused.status, 401);
    assert.equal(refused.headers.get('access-control-allow-origin'), null);
  });
});
