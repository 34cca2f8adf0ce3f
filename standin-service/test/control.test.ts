import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { PASSWORD, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

describe('control interface', () => {
  test('an injected failure answers in place of the route, for as many requests as asked', async () => {
    const { ana } = await service.users('ana');
    const fault = await service.control('POST', '/control/faults', {
      method: 'GET',
      path: '/api/v1/users/:userId',
      status: 503,
      error: 'Service is down for maintenance.',
      times: 1,
    });
    assert.equal(fault.status, 201);
    const failed = await service.api('GET', `/users/${ana!.id}`, { token: ana!.token });
    assert.deepEqual(
      [failed.status, failed.body],
      [503, { error: 'Service is down for maintenance.' }],
    );
    assert.equal(
      (await service.api('GET', `/users/${ana!.id}`, { token: ana!.token })).status,
      200,
    );
  });

  test('an injected delay holds the answer back', async () => {
    const { ana } = await service.users('ana');
    await service.control('POST', '/control/faults', { path: '/api/v1/users/me', delay_ms: 300 });
    const started = Date.now();
    const answer = await service.api('GET', '/users/me', { token: ana!.token });
    assert.equal(answer.status, 200);
    assert.ok(Date.now() - started >= 290);
    await service.control('DELETE', '/control/faults');
    assert.deepEqual((await service.control('GET', '/control/faults')).body, []);
  });

  test('the request log keeps bodies but never passwords or tokens', async () => {
    await service.users('ana');
    await service.api('POST', '/auth/login', {
      body: { username: 'ana', password: PASSWORD, device_id: 'd' },
    });
    const log = (await service.control('GET', '/control/requests')).body;
    const login = log.find((entry: { route: string }) => entry.route === '/api/v1/auth/login');
    assert.deepEqual(login.body, { username: 'ana', password: '***', device_id: 'd' });
    assert.equal(login.status, 200);
    assert.doesNotMatch(JSON.stringify(log), new RegExp(PASSWORD));
  });

  test('reset empties the data but keeps the built-in apps', async () => {
    const { ana } = await service.users('ana');
    await service.control('POST', '/control/reset');
    assert.equal((await service.api('GET', '/users/me', { token: ana!.token })).status, 401);
    const { bob } = await service.users('bob');
    const catalogue = await service.api('GET', '/apps', { token: bob!.token });
    assert.equal(catalogue.body.total, 9);
  });

  test('CORS answers the client origins only, preflight included', async () => {
    for (const [origin, allowed] of [
      ['velmora://localhost', true],
      ['http://127.0.0.1:4173', true],
      ['http://localhost:1420', true],
      ['http://evil.example', false],
    ] as const) {
      const preflight = await service.api('OPTIONS', '/users/me', {
        headers: {
          Origin: origin,
          'Access-Control-Request-Method': 'PUT',
          'Access-Control-Request-Headers': 'authorization,content-type',
        },
      });
      assert.equal(
        preflight.headers.get('access-control-allow-origin'),
        allowed ? origin : null,
        origin,
      );
      if (allowed) {
        assert.match(preflight.headers.get('access-control-allow-headers') ?? '', /Authorization/);
      }
      const error = await service.api('GET', '/users/me', { headers: { Origin: origin } });
      assert.equal(error.status, 401);
      assert.equal(error.headers.get('access-control-allow-origin'), allowed ? origin : null);
    }
  });

  test('custom fixtures refuse unknown names with a sentence', async () => {
    const answer = await service.control('POST', '/control/seed', {
      orgs: [{ name: 'Ghost', owner: 'nobody' }],
    });
    assert.equal(answer.status, 404);
    assert.match(answer.body.error, /unknown user "nobody"/);
  });
});
