import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError, RestClient, UnexpectedAnswerError } from './restClient';

interface Sent {
  url: string;
  method: string;
  headers: Headers;
  body: string | undefined;
  form: FormData | undefined;
}

function answer(
  status: number,
  body: string,
  headers: Record<string, string> = {},
  statusText = '',
) {
  return new Response(status === 204 ? null : body, { status, statusText, headers });
}

/** A client whose every request gets the next scripted answer; records what was sent. */
function clientWith(...answers: (Response | Error)[]) {
  const sent: Sent[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init: RequestInit) => {
      sent.push({
        url,
        method: init.method ?? 'GET',
        headers: new Headers(init.headers),
        body: init.body as string | undefined,
        form: init.body instanceof FormData ? init.body : undefined,
      });
      const next = answers.shift();
      if (next === undefined) throw new Error('no answer scripted');
      return next instanceof Error ? Promise.reject(next) : Promise.resolve(next);
    }),
  );
  const client = new RestClient({
    apiBase: 'http://api.test/api/v1',
    remoteBase: 'http://remote.test',
    mediaBase: 'http://media.test/api/v1/media',
  });
  const expired = vi.fn();
  client.setOnAuthExpired(expired);
  return { client, sent, expired };
}

async function failure(promise: Promise<unknown>): Promise<Error> {
  try {
    await promise;
  } catch (error) {
    return error as Error;
  }
  throw new Error('expected the call to fail');
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('request', () => {
  it('sends JSON headers, the caller headers and the bearer token last', async () => {
    const { client, sent } = clientWith(answer(200, '{"ok":true}'));
    client.setToken('tok-1');
    const result = await client.request('/things', {
      method: 'POST',
      body: '{"a":1}',
      headers: { 'X-Trace': 'abc', authorization: 'Bearer forged' },
    });
    expect(result).toEqual({ ok: true });
    const [call] = sent;
    expect(call?.url).toBe('http://api.test/api/v1/things');
    expect(call?.method).toBe('POST');
    expect(call?.headers.get('Content-Type')).toBe('application/json');
    expect(call?.headers.get('X-Trace')).toBe('abc');
    expect(call?.headers.get('Authorization')).toBe('Bearer tok-1');
  });

  it('sends the content type on bodiless requests and no Authorization when signed out', async () => {
    const { client, sent } = clientWith(answer(200, '[]'));
    await client.request('/orgs');
    expect(sent[0]?.method).toBe('GET');
    expect(sent[0]?.headers.get('Content-Type')).toBe('application/json');
    expect(sent[0]?.headers.has('Authorization')).toBe(false);
  });

  const errorCases: [string, Response, string][] = [
    [
      'the service text',
      answer(400, '{"error":"Incorrect username or password."}'),
      'Incorrect username or password.',
    ],
    ['a body with only a message', answer(409, '{"message":"taken"}'), 'HTTP 409'],
    ['an empty error text', answer(422, '{"error":""}'), 'HTTP 422'],
    ['a non-JSON body: the status text', answer(502, '<html>', {}, 'Bad Gateway'), 'Bad Gateway'],
    ['a non-JSON body without status text', answer(503, 'down'), 'HTTP 503'],
  ];
  it.each(errorCases)('fails with %s', async (_name, response, message) => {
    const { client, expired } = clientWith(response);
    const error = await failure(client.request('/x'));
    expect(error).toBeInstanceOf(ApiError);
    expect(error.message).toBe(message);
    expect(expired).not.toHaveBeenCalled();
  });

  it('calls the session hook once per 401 answer, before the caller sees the failure', async () => {
    const { client, expired } = clientWith(
      answer(401, '{"error":"Session expired"}'),
      answer(401, '{}'),
    );
    client.setToken('old');
    const order: string[] = [];
    expired.mockImplementation(() => order.push('hook'));
    const first = await failure(client.request('/users/me'));
    order.push('caller');
    expect(first.message).toBe('Session expired');
    expect(order).toEqual(['hook', 'caller']);
    // A second 401 after sign-out calls the hook again.
    expect((await failure(client.request('/orgs'))).message).toBe('HTTP 401');
    expect(expired).toHaveBeenCalledTimes(2);
  });

  it('keeps the session on a 401 when the caller asks to', async () => {
    const { client, expired } = clientWith(answer(401, '{"error":"Wrong password"}'));
    const error = await failure(
      client.login(
        { identifier: 'ana', password: 'x', device_id: 'biometric-setup' },
        { keepSessionOn401: true },
      ),
    );
    expect(error.message).toBe('Wrong password');
    expect(expired).not.toHaveBeenCalled();
  });

  it('yields {} for 204 and Content-Length 0, and fails on an empty 200', async () => {
    const { client } = clientWith(
      answer(204, ''),
      answer(200, '', { 'Content-Length': '0' }),
      answer(200, ''),
    );
    expect(await client.request('/a', { method: 'DELETE' })).toEqual({});
    expect(await client.request('/b', { method: 'DELETE' })).toEqual({});
    expect(await failure(client.request('/c', { method: 'DELETE' }))).toBeInstanceOf(SyntaxError);
  });

  it('passes network failures through without the session hook', async () => {
    const { client, expired } = clientWith(new TypeError('Failed to fetch'));
    expect((await failure(client.request('/x'))).message).toBe('Failed to fetch');
    expect(expired).not.toHaveBeenCalled();
  });
});

describe('remoteRequest', () => {
  it('uses the remote base, never calls the hook, and needs JSON on success', async () => {
    const { client, sent, expired } = clientWith(
      answer(401, '{"error":"no"}'),
      answer(204, ''),
      answer(200, '{"id":"s1"}'),
    );
    expect((await failure(client.remoteRequest('/sessions'))).message).toBe('no');
    expect(expired).not.toHaveBeenCalled();
    expect(await failure(client.remoteRequest('/sessions'))).toBeInstanceOf(SyntaxError);
    expect(await client.remoteRequest('/sessions')).toEqual({ id: 's1' });
    expect(sent[0]?.url).toBe('http://remote.test/sessions');
  });
});

describe('media service', () => {
  it('uploads one "file" part with only the bearer header and answers the descriptor', async () => {
    const descriptor = { attachment_id: 'm1', file_name: 'a.png', file_size: 3, mime_type: 'x' };
    const { client, sent } = clientWith(answer(201, JSON.stringify(descriptor)));
    client.setToken('tok-1');
    const file = new File(['abc'], 'a.png', { type: 'image/png' });
    expect(await client.uploadFile(file)).toEqual(descriptor);
    expect(sent[0]?.url).toBe('http://media.test/api/v1/media/upload');
    expect(sent[0]?.method).toBe('POST');
    expect([...(sent[0]?.headers.keys() ?? [])]).toEqual(['authorization']);
    expect(sent[0]?.headers.get('Authorization')).toBe('Bearer tok-1');
    const part = sent[0]?.form?.get('file');
    expect(part).toBeInstanceOf(File);
    expect((part as File).name).toBe('a.png');
    expect(client.getDownloadUrl('m1')).toBe('http://media.test/api/v1/media/m1');
  });

  it('fails an upload with the service text, else "Upload failed: HTTP {status}"', async () => {
    const { client, expired } = clientWith(
      answer(413, '{"error":"The file is larger than the 25 MB limit."}'),
      answer(500, 'oops'),
      answer(401, '{}'),
    );
    const file = new File(['x'], 'a.png');
    expect((await failure(client.uploadFile(file))).message).toBe(
      'The file is larger than the 25 MB limit.',
    );
    expect((await failure(client.uploadFile(file))).message).toBe('Upload failed: HTTP 500');
    expect((await failure(client.uploadFile(file))).message).toBe('Upload failed: HTTP 401');
    expect(expired).toHaveBeenCalledTimes(1);
  });

  it('sends the bearer header for media files only, never to another host', async () => {
    const { client, sent } = clientWith(answer(200, 'img'), answer(200, 'img'));
    client.setToken('tok-1');
    await client.fetchImage('http://media.test/api/v1/media/m1');
    await client.fetchImage('http://elsewhere.test/api/v1/media/m1');
    expect(sent[0]?.headers.get('Authorization')).toBe('Bearer tok-1');
    expect(sent[1]?.headers.has('Authorization')).toBe(false);
  });
});

describe('refreshToken', () => {
  it('sends nothing while signed out', async () => {
    const { client, sent } = clientWith();
    expect(await client.refreshToken()).toBeNull();
    expect(sent).toHaveLength(0);
  });

  it('yields the new token, or null on any failure (a 401 still ends the session)', async () => {
    const { client, sent, expired } = clientWith(
      answer(200, '{"token":"new","expires_at":"x"}'),
      answer(500, '{"error":"boom"}'),
      answer(401, '{}'),
    );
    client.setToken('old');
    expect(await client.refreshToken()).toEqual({ token: 'new' });
    expect(sent[0]).toMatchObject({ url: 'http://api.test/api/v1/auth/refresh', method: 'POST' });
    expect(sent[0]?.body).toBeUndefined();
    expect(await client.refreshToken()).toBeNull();
    expect(await client.refreshToken()).toBeNull();
    expect(expired).toHaveBeenCalledTimes(1);
  });
});

describe('endpoint paths and bodies', () => {
  type Call = [string, (c: RestClient) => Promise<unknown>, string, string, unknown];
  const calls: Call[] = [
    [
      'login',
      (c) => c.login({ username: 'a@b.c', password: 'pw', device_id: 'd1' }),
      'POST',
      '/auth/login',
      { username: 'a@b.c', password: 'pw', device_id: 'd1' },
    ],
    [
      'resendOtp',
      (c) => c.resendOtp('a@b.c', 'password_recovery'),
      'POST',
      '/auth/resend-otp',
      { email: 'a@b.c', purpose: 'password_recovery' },
    ],
    [
      'resetPassword',
      (c) => c.resetPassword('a@b.c', '123456', 'secret12'),
      'POST',
      '/auth/reset-password',
      { email: 'a@b.c', otp: '123456', new_password: 'secret12' },
    ],
    [
      'searchUsers',
      (c) => c.searchUsers('tom & jerry'),
      'GET',
      '/users/search?q=tom%20%26%20jerry',
      undefined,
    ],
    [
      'updateMemberRole',
      (c) => c.updateOrgMemberRole('o1', 'u1', 'admin'),
      'PUT',
      '/orgs/o1/members/u1/role',
      { role: 'admin' },
    ],
    [
      'createRole blank description',
      (c) => c.createRole('o1', 'Clerk', '  '),
      'POST',
      '/orgs/o1/roles',
      { name: 'Clerk' },
    ],
    [
      'updateMemberRoles',
      (c) => c.updateMemberRoles('o1', 'u1', ['r1']),
      'PUT',
      '/orgs/o1/members/u1/roles',
      { role_ids: ['r1'] },
    ],
    ['searchApps no filters', (c) => c.searchApps(), 'GET', '/apps', undefined],
    ['searchApps page 2', (c) => c.searchApps({ page: 2 }), 'GET', '/apps?page=2', undefined],
    [
      'searchApps page 0',
      (c) => c.searchApps({ page: 0, q: 'pos & more' }),
      'GET',
      '/apps?q=pos%20%26%20more',
      undefined,
    ],
    [
      'installApp without config',
      (c) => c.installApp('a1', 'o1'),
      'POST',
      '/apps/a1/install',
      { org_id: 'o1' },
    ],
    [
      'uninstallApp',
      (c) => c.uninstallApp('a1', 'o1'),
      'DELETE',
      '/apps/a1/uninstall/o1',
      undefined,
    ],
    [
      'trackAppUsage',
      (c) => c.trackAppUsage('helpdesk'),
      'POST',
      '/app-usage',
      { app_slug: 'helpdesk' },
    ],
    [
      'updateDeveloperApp clears with null',
      (c) => c.updateDeveloperApp('a1', 'o1', { website_url: null }),
      'PUT',
      '/developer/apps/a1',
      { website_url: null, org_id: 'o1' },
    ],
    [
      'deprecateDeveloperApp',
      (c) => c.deprecateDeveloperApp('a1', 'o1'),
      'DELETE',
      '/developer/apps/a1?org_id=o1',
      undefined,
    ],
    [
      'rejectSubmission',
      (c) => c.rejectSubmission('s1', 'no docs'),
      'POST',
      '/admin/submissions/s1/reject',
      { notes: 'no docs' },
    ],
    [
      'getOrgDashboard',
      (c) => c.getOrgDashboard('o1', '2024-01-01', '2024-01-31'),
      'GET',
      '/analytics/orgs/o1/dashboard?from=2024-01-01&to=2024-01-31',
      undefined,
    ],
    [
      'syncPull with limit',
      (c) => c.syncPull('d1', '0', 50),
      'GET',
      '/sync/pull?device_id=d1&last_sync_at=0&limit=50',
      undefined,
    ],
  ];

  it.each(calls)('%s', async (_name, call, method, path, body) => {
    const { client, sent } = clientWith(answer(200, '{}'));
    // What is sent is checked here; list calls refuse the empty object, which is fine.
    await call(client).catch((error: unknown) => {
      if (!(error instanceof UnexpectedAnswerError)) throw error;
    });
    expect(sent[0]?.method).toBe(method);
    expect(sent[0]?.url).toBe(`http://api.test/api/v1${path}`);
    expect(sent[0]?.body === undefined ? undefined : JSON.parse(sent[0].body)).toEqual(body);
  });
});

describe('list answers', () => {
  it.each([
    ['an object', '{"orgs":[]}'],
    ['null', 'null'],
    ['a list of scalars', '[1, 2]'],
    ['a list with a null', '[{"id":"o1"}, null]'],
  ])('refuses %s where a list of records is read', async (_shape, body) => {
    const { client } = clientWith(answer(200, body));
    const error = await failure(client.listOrgs());
    expect(error).toBeInstanceOf(UnexpectedAnswerError);
    expect(error.message).toBe(
      'The service sent an answer this screen cannot read. Please try again later.',
    );
  });

  it('takes records, and bare ids where a role permission list may hold them', async () => {
    const { client } = clientWith(
      answer(200, '[{"id":"o1"}]'),
      answer(200, '["a.b.c", {"id":"d.e.f"}]'),
    );
    expect(await client.listOrgs()).toEqual([{ id: 'o1' }]);
    expect(await client.getRolePermissions('o1', 'r1')).toEqual(['a.b.c', { id: 'd.e.f' }]);
  });
});
