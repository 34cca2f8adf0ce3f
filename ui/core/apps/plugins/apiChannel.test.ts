import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError, type RestClient } from '../../api/restClient';
import { servePluginPort, type FrameFailure } from './apiChannel';
import { createRemoteApi } from './frame/remoteApi';
import type { PageMessage } from './frameProtocol';
import { createScopedApi } from './scopedApi';

function client() {
  return {
    token: 'secret-token',
    getMe: vi.fn((...args: unknown[]) => Promise.resolve({ id: 'u1', args })),
    getOrg: vi.fn(() => Promise.reject(new ApiError('Not a member of this organization', 403))),
    listOrgMembers: vi.fn(() => Promise.resolve(() => 'a function cannot be copied')),
    updateMe: vi.fn(() => Promise.resolve({})),
    setToken: vi.fn(),
    request: vi.fn(() => Promise.resolve({})),
  };
}

const open: (() => void)[] = [];
afterEach(() => {
  for (const close of open.splice(0)) close();
});

/** A plugin's frame and the app's page joined by a real message channel. */
function connect(permissions: string[]) {
  const rest = client();
  const scoped = createScopedApi(rest as unknown as RestClient, permissions);
  const channel = new MessageChannel();
  const failures: FrameFailure[] = [];
  open.push(servePluginPort(channel.port1, scoped, (failure) => failures.push(failure)));
  const remote = createRemoteApi(channel.port2, Object.keys(scoped));
  channel.port2.onmessage = (event: MessageEvent<PageMessage>) => {
    if (event.data.type === 'answer') remote.settle(event.data);
  };
  open.push(() => {
    channel.port2.close();
  });
  return { rest, api: remote.api, frameEnd: channel.port2, failures };
}

describe('plugin API over the message channel', () => {
  it('runs a granted method in the page with the arguments and sends its answer back', async () => {
    const { rest, api } = connect(['user.read']);
    await expect(api.getMe?.('a', { b: 2 })).resolves.toEqual({ id: 'u1', args: ['a', { b: 2 }] });
    expect(rest.getMe).toHaveBeenCalledTimes(1);
    expect(Object.keys(api)).toEqual(['getMe']);
    expect('updateMe' in api).toBe(false);
  });

  it.each([
    ['updateMe', 'user.write'],
    ['sendMessage', 'messaging.write, messaging.send'],
    ['token', 'unknown'],
    ['setToken', 'unknown'],
    ['request', 'unknown'],
    ['constructor', 'unknown'],
    ['__proto__', 'unknown'],
  ])('refuses %s in the page, before any request', async (name, scopes) => {
    const { rest, api } = connect(['user.read']);
    await expect(api[name]?.()).rejects.toThrow(
      `Permission denied: method '${name}' requires one of [${scopes}] — not granted for this app`,
    );
    expect(rest.updateMe).not.toHaveBeenCalled();
    expect(rest.setToken).not.toHaveBeenCalled();
    expect(rest.request).not.toHaveBeenCalled();
  });

  it('sends failures back as errors with their name, text and status', async () => {
    const { api } = connect(['org.read']);
    const refused = api.getOrg?.('o1');
    await expect(refused).rejects.toMatchObject({
      name: 'ApiError',
      message: 'Not a member of this organization',
      status: 403,
    });
    // An answer that cannot be copied into the frame fails the call instead of vanishing.
    await expect(api.listOrgMembers?.()).rejects.toThrow();
    // So do arguments that cannot be copied to the page.
    await expect(api.getOrg?.(() => 'o1')).rejects.toThrow();
  });

  it('ignores malformed messages and hands a frame failure to the page', async () => {
    const { rest, api, frameEnd, failures } = connect(['user.read']);
    frameEnd.postMessage({ type: 'call', id: 1, method: 'getMe', args: 'not a list' });
    frameEnd.postMessage({ type: 'call', id: '2', method: 'getMe', args: [] });
    frameEnd.postMessage('getMe');
    frameEnd.postMessage({ type: 'failed', kind: 'no-default-export', message: 'none', stack: '' });
    // A well-formed call after them is answered, so the ones before it were seen and dropped.
    await expect(api.getMe?.()).resolves.toMatchObject({ id: 'u1' });
    expect(rest.getMe).toHaveBeenCalledTimes(1);
    expect(failures).toEqual([
      { type: 'failed', kind: 'no-default-export', message: 'none', stack: '' },
    ]);
  });
});
