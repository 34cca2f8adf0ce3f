import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { PASSWORD, SocketClient, sleep, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

async function latestCode(to: string, purpose: string): Promise<string> {
  const outbox = await service.control<Array<{ code: string }>>(
    'GET',
    `/control/outbox?to=${to}&purpose=${purpose}`,
  );
  const code = outbox.body.at(-1)?.code;
  assert.ok(code, `no ${purpose} code was sent to ${to}`);
  return code;
}

const registration = {
  username: 'zawadi@example.com',
  display_name: 'Zawadi Juma',
  email: 'Zawadi@Example.com',
  password: 'long-enough-1',
  device_id: 'device-a',
};

describe('registration, verification and sign-in', () => {
  test('a new account signs in only after its e-mailed code is confirmed', async () => {
    const registered = await service.api('POST', '/auth/register', { body: registration });
    assert.equal(registered.status, 201);
    assert.equal(registered.body.email, 'zawadi@example.com');

    const early = await service.api('POST', '/auth/login', {
      body: { username: registration.username, password: registration.password },
    });
    assert.equal(early.status, 403);
    assert.match(early.body.error, /verify your e-mail/);

    const code = await latestCode('zawadi@example.com', 'account_verification');
    const wrong = code === '000000' ? '111111' : '000000';
    const refused = await service.api('POST', '/auth/verify-account', {
      body: { email: registration.email, otp: wrong },
    });
    assert.equal(refused.status, 400);
    assert.match(refused.body.error, /incorrect or has expired/);

    // A resend replaces the code: the first one stops working.
    assert.equal(
      (
        await service.api('POST', '/auth/resend-otp', {
          body: { email: registration.email, purpose: 'account_verification' },
        })
      ).status,
      204,
    );
    const newCode = await latestCode('zawadi@example.com', 'account_verification');
    if (newCode !== code) {
      const stale = await service.api('POST', '/auth/verify-account', {
        body: { email: registration.email, otp: code },
      });
      assert.equal(stale.status, 400);
    }
    const verified = await service.api('POST', '/auth/verify-account', {
      body: { email: registration.email, otp: newCode },
    });
    assert.equal(verified.status, 200);

    // The sign-in name may be the username or the e-mail, sent as `username` or `identifier`.
    for (const body of [
      { username: 'ZAWADI@example.com', password: registration.password, device_id: 'a' },
      {
        identifier: 'zawadi@example.com',
        password: registration.password,
        device_id: 'biometric-setup',
      },
    ]) {
      const login = await service.api('POST', '/auth/login', { body });
      assert.equal(login.status, 200);
      assert.equal(login.body.username, registration.username);
      assert.equal(typeof login.body.token, 'string');
      const me = await service.api('GET', '/users/me', { token: login.body.token });
      assert.equal(me.body.id, login.body.user_id);
      assert.equal(me.body.is_platform_admin, false);
      assert.equal(me.body.password_hash, undefined);
    }
  });

  test('a wrong password is refused without the 401 that would end a session', async () => {
    await service.users('kito');
    const login = await service.api('POST', '/auth/login', {
      body: { identifier: 'kito', password: 'not-the-password' },
    });
    assert.equal(login.status, 400);
    assert.equal(login.body.error, 'Incorrect username or password.');
  });

  test('refresh hands out a new token and keeps the old one until it expires', async () => {
    const { kito } = await service.users('kito');
    const refreshed = await service.api('POST', '/auth/refresh', {
      token: kito!.token,
      headers: { 'Content-Type': 'application/json' },
    });
    assert.equal(refreshed.status, 200);
    assert.notEqual(refreshed.body.token, kito!.token);
    for (const token of [kito!.token, refreshed.body.token]) {
      assert.equal((await service.api('GET', '/users/me', { token })).status, 200);
    }
  });

  test('password recovery sets a new password and verifies the address', async () => {
    await service.control('POST', '/control/seed', {
      users: [
        { username: 'invitee', email: 'invitee@example.com', password: PASSWORD, verified: false },
      ],
    });
    assert.equal(
      (
        await service.api('POST', '/auth/forgot-password', {
          body: { email: 'nobody@example.com' },
        })
      ).status,
      404,
    );
    assert.equal(
      (
        await service.api('POST', '/auth/forgot-password', {
          body: { email: 'invitee@example.com' },
        })
      ).status,
      204,
    );
    const code = await latestCode('invitee@example.com', 'password_recovery');
    const reset = await service.api('POST', '/auth/reset-password', {
      body: { email: 'invitee@example.com', otp: code, new_password: 'brand-new-secret' },
    });
    assert.equal(reset.status, 200);
    const reused = await service.api('POST', '/auth/reset-password', {
      body: { email: 'invitee@example.com', otp: code, new_password: 'another-secret' },
    });
    assert.equal(reused.status, 400, 'a code works once');
    const login = await service.api('POST', '/auth/login', {
      body: { username: 'invitee', password: 'brand-new-secret' },
    });
    assert.equal(login.status, 200);
  });

  test('too many wrong guesses void a code', async () => {
    await service.users('kito');
    await service.api('POST', '/auth/forgot-password', { body: { email: 'kito@example.test' } });
    const code = await latestCode('kito@example.test', 'password_recovery');
    const wrong = code === '123456' ? '654321' : '123456';
    for (let attempt = 0; attempt < 5; attempt += 1) {
      await service.api('POST', '/auth/reset-password', {
        body: { email: 'kito@example.test', otp: wrong, new_password: 'whatever-123' },
      });
    }
    const late = await service.api('POST', '/auth/reset-password', {
      body: { email: 'kito@example.test', otp: code, new_password: 'whatever-123' },
    });
    assert.equal(late.status, 400);
  });
});

describe('the 401 rule', () => {
  test('missing, unknown and expired tokens are all refused with 401', async () => {
    const { kito } = await service.users('kito');
    const cases: Array<[string, Record<string, string>]> = [
      ['no header', {}],
      ['not a bearer header', { Authorization: `Token ${kito!.token}` }],
      ['unknown token', { Authorization: 'Bearer made-up-token' }],
    ];
    for (const [name, headers] of cases) {
      const answer = await service.api('GET', '/users/me', { headers });
      assert.equal(answer.status, 401, name);
      assert.equal(typeof answer.body.error, 'string', name);
    }
    await service.control('POST', '/control/tokens/expire', { user_id: kito!.id });
    assert.equal(
      (await service.api('GET', '/users/me', { token: kito!.token })).status,
      401,
      'expired token',
    );
    assert.equal(
      (await service.api('POST', '/auth/refresh', { token: kito!.token })).status,
      401,
      'refresh after expiry',
    );
  });

  test('a token lives as long as the lifetime setting says', async () => {
    await service.control('PUT', '/control/settings', { token_ttl_seconds: 1 });
    try {
      const { kito } = await service.users('kito');
      assert.equal((await service.api('GET', '/users/me', { token: kito!.token })).status, 200);
      await sleep(1100);
      assert.equal((await service.api('GET', '/users/me', { token: kito!.token })).status, 401);
    } finally {
      await service.control('PUT', '/control/settings', { token_ttl_seconds: 3600 });
    }
  });
});

describe('bad input', () => {
  test('each malformed request gets a readable sentence and stores nothing', async () => {
    await service.users('taken');
    const cases: Array<
      [
        string,
        { body?: unknown; rawBody?: string; headers?: Record<string, string> },
        number,
        RegExp,
      ]
    > = [
      [
        'malformed JSON',
        { rawBody: '{"username":', headers: { 'Content-Type': 'application/json' } },
        400,
        /not valid JSON/,
      ],
      [
        'missing field',
        { body: { ...registration, email: undefined } },
        400,
        /"email" is required/,
      ],
      [
        'wrong type',
        { body: { ...registration, display_name: 42 } },
        400,
        /"display_name" must be text/,
      ],
      [
        'short password',
        { body: { ...registration, password: 'short' } },
        400,
        /at least 8 characters/,
      ],
      ['bad e-mail', { body: { ...registration, email: 'not-an-address' } }, 400, /e-mail address/],
      ['body not an object', { body: ['a'] }, 400, /JSON object/],
      ['taken username', { body: { ...registration, username: 'TAKEN' } }, 409, /already taken/],
      [
        'taken e-mail',
        { body: { ...registration, email: 'taken@example.test' } },
        409,
        /already exists/,
      ],
    ];
    for (const [name, options, status, pattern] of cases) {
      const answer = await service.api('POST', '/auth/register', options);
      assert.equal(answer.status, status, name);
      assert.match(answer.body.error, pattern, name);
    }
    const search = await service.api('GET', '/users/search?q=example', {
      token: (await service.users('looker')).looker!.token,
    });
    assert.deepEqual(
      search.body.map((user: { username: string }) => user.username).sort(),
      ['looker', 'taken'],
      'no half-registered account was stored',
    );
  });
});

describe('users and profile', () => {
  test("a profile change reaches the user's other windows and fellow members", async () => {
    const { ana, ben, outsider } = await service.users('ana', 'ben', 'outsider');
    await service.control('POST', '/control/seed', {
      orgs: [{ name: 'Team', owner: 'ana', members: [{ username: 'ben' }] }],
    });
    const anaWindow = await SocketClient.open(service.service, ana!.token);
    const benWindow = await SocketClient.open(service.service, ben!.token);
    const outsiderWindow = await SocketClient.open(service.service, outsider!.token);
    try {
      const updated = await service.api('PUT', '/users/me', {
        token: ana!.token,
        body: { display_name: 'Ana Maria', status_text: 'In the field', avatar_url: 'emoji:🦒' },
      });
      assert.equal(updated.status, 200);
      assert.equal(updated.body.display_name, 'Ana Maria');
      for (const window of [anaWindow, benWindow]) {
        const event = await window.next('profile_updated');
        assert.equal(event.payload.user.status_text, 'In the field');
      }
      // A blank status and an empty avatar clear them; an absent display name is kept.
      const cleared = await service.api('PUT', '/users/me', {
        token: ana!.token,
        body: { status_text: '', avatar_url: '' },
      });
      assert.equal(cleared.body.status_text, null);
      assert.equal(cleared.body.avatar_url, null);
      assert.equal(cleared.body.display_name, 'Ana Maria');
      await sleep(50);
      assert.equal(
        outsiderWindow.events.filter((event) => event.type === 'profile_updated').length,
        0,
      );
    } finally {
      await Promise.all([anaWindow.close(), benWindow.close(), outsiderWindow.close()]);
    }
  });

  test('changing the e-mail address takes a code sent to the new address', async () => {
    const { ana } = await service.users('ana', 'ben');
    const taken = await service.api('POST', '/users/me/change-email', {
      token: ana!.token,
      body: { new_email: 'ben@example.test' },
    });
    assert.equal(taken.status, 409);
    const asked = await service.api('POST', '/users/me/change-email', {
      token: ana!.token,
      body: { new_email: 'ana.new@example.com' },
    });
    assert.equal(asked.status, 204);
    const code = await latestCode('ana.new@example.com', 'email_change');
    const confirmed = await service.api('POST', '/users/me/confirm-email', {
      token: ana!.token,
      body: { otp: code },
    });
    assert.equal(confirmed.status, 200);
    assert.equal(confirmed.body.email, 'ana.new@example.com');
  });

  test('search matches any part of a name and takes an encoded term; get answers 404 for unknown ids', async () => {
    const { looker } = await service.users('looker');
    await service.control('POST', '/control/seed', {
      users: [{ username: 'rock', display_name: 'Rock & Roll', password: PASSWORD }],
    });
    const found = await service.api('GET', `/users/search?q=${encodeURIComponent('k & r')}`, {
      token: looker!.token,
    });
    assert.deepEqual(
      found.body.map((user: { username: string }) => user.username),
      ['rock'],
    );
    const user = await service.api('GET', `/users/${found.body[0].id}`, { token: looker!.token });
    assert.equal(user.body.display_name, 'Rock & Roll');
    const missing = await service.api('GET', '/users/no-such-id', { token: looker!.token });
    assert.equal(missing.status, 404);
    assert.equal(missing.body.error, 'No user has this id.');
  });
});
