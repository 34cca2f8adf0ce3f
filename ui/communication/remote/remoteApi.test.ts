import { describe, expect, it, vi } from 'vitest';
import type { RequestOptions } from '../../core/api/restClient';
import { createRemoteApi, type RemoteApi } from './remoteApi';

function setup(answer: unknown = {}) {
  const remoteRequest = vi.fn<(path: string, options?: RequestOptions) => Promise<unknown>>(() =>
    Promise.resolve(answer),
  );
  const api = createRemoteApi({
    remoteRequest: remoteRequest as <T>(path: string, options?: RequestOptions) => Promise<T>,
  });
  const sent = () =>
    remoteRequest.mock.calls.map(([path, options]) => [
      options?.method ?? 'GET',
      path,
      options?.body === undefined ? undefined : (JSON.parse(options.body) as unknown),
    ]);
  return { api, sent };
}

describe('remote service calls', () => {
  it.each<[string, (api: RemoteApi) => Promise<unknown>, unknown[]]>([
    ['approve', (api) => api.approve('s 1'), ['PUT', '/sessions/s%201/approve', undefined]],
    ['reject', (api) => api.reject('s1'), ['PUT', '/sessions/s1/reject', undefined]],
    ['end', (api) => api.end('s1'), ['PUT', '/sessions/s1/end', undefined]],
    [
      'control',
      (api) => api.setControl('s1', false),
      ['PUT', '/sessions/s1/control', { enabled: false }],
    ],
    [
      'signal',
      (api) => api.signal('s1', 'offer', { type: 'offer', sdp: 'v=0' }),
      [
        'POST',
        '/sessions/s1/signal',
        { signal_type: 'offer', data: { type: 'offer', sdp: 'v=0' } },
      ],
    ],
    ['list', (api) => api.listSessions(), ['GET', '/sessions', undefined]],
  ])('%s', async (_, call, expected) => {
    const { api, sent } = setup();
    await call(api);
    expect(sent()).toEqual([expected]);
  });

  it('creates a session and reads its id and token', async () => {
    const { api, sent } = setup({ id: 's9', session_token: 'tok', status: 'pending' });
    await expect(api.createSession('u-bo', 'Remote technical assistance')).resolves.toEqual({
      id: 's9',
      sessionToken: 'tok',
    });
    expect(sent()).toEqual([
      ['POST', '/sessions', { target_user_id: 'u-bo', reason: 'Remote technical assistance' }],
    ]);
  });

  it.each([[{}], [{ id: '' }], [null], [['s1']]])(
    'refuses a creation answer like %j',
    async (answer) => {
      const { api } = setup(answer);
      await expect(api.createSession('u-bo', 'x')).rejects.toThrow('the answer has no session id');
    },
  );
});
