import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RestClient } from '../api/restClient';
import { HostCommandError } from '../bridge/invoke';
import { createAuthStore, type AuthDependencies } from './authStore';

const SESSION_KEY = 'velmora_session_main';
const DEVICE_KEY = 'velmora_device_id_main';

type Route = (init: RequestInit) => Response;

function setup(routes: Record<string, Route> = {}, query = '') {
  const sent: { path: string; init: RequestInit }[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init: RequestInit) => {
      const path = url.replace('http://api.test', '');
      sent.push({ path, init });
      const route = routes[`${init.method ?? 'GET'} ${path}`];
      return Promise.resolve(
        route ? route(init) : new Response('{"error":"no route"}', { status: 404 }),
      );
    }),
  );
  const api = new RestClient({
    apiBase: 'http://api.test',
    remoteBase: 'http://remote.test',
    mediaBase: 'http://media.test',
  });
  let currentQuery = new URLSearchParams(query);
  const deps: AuthDependencies = {
    api,
    realtime: { connect: vi.fn(), disconnect: vi.fn() },
    setWindowTitle: vi.fn(),
    authenticateBiometric: vi.fn(),
    pageQuery: {
      read: () => currentQuery,
      drop: vi.fn(() => {
        currentQuery = new URLSearchParams();
      }),
    },
  };
  const store = createAuthStore(deps);
  return { store, deps, api, sent };
}

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status });
const record = (token: string) => ({ token, userId: 'u1', username: 'ana', deviceId: 'dev-1' });

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('restore', () => {
  it('starts a session from a cloned window’s record, stores it here and drops the query', () => {
    const handed = JSON.stringify(record('cloned'));
    const { store, deps, api } = setup({}, `mode=clone&session=${encodeURIComponent(handed)}`);
    store.getState().restore();
    expect(store.getState()).toMatchObject({
      isAuthenticated: true,
      token: 'cloned',
      username: 'ana',
    });
    expect(api.token).toBe('cloned');
    expect(deps.realtime.connect).toHaveBeenCalledWith('cloned');
    expect(deps.setWindowTitle).toHaveBeenCalledWith('Velmora — ana');
    expect(JSON.parse(localStorage.getItem(SESSION_KEY) ?? '')).toEqual(record('cloned'));
    expect(deps.pageQuery.drop).toHaveBeenCalled();
  });

  const cases: [string, string, string | null, string | null][] = [
    [
      'a broken clone record falls back to the stored one',
      'mode=clone&session={oops',
      JSON.stringify(record('kept')),
      'kept',
    ],
    ['"fresh" with no stored record stays signed out', 'mode=fresh', null, null],
    [
      '"fresh" with a stored record restores it',
      'mode=fresh',
      JSON.stringify(record('mine')),
      'mine',
    ],
    ['no query restores the stored record', '', JSON.stringify(record('mine')), 'mine'],
    ['a stored record of broken JSON reads as none', '', '{"token":', null],
  ];
  it.each(cases)('%s', (_name, query, stored, token) => {
    if (stored !== null) localStorage.setItem(SESSION_KEY, stored);
    const { store } = setup({}, query);
    store.getState().restore();
    expect(store.getState().token).toBe(token);
    expect(store.getState().isAuthenticated).toBe(token !== null);
    // A broken record is left in place until the next sign-in overwrites it.
    expect(localStorage.getItem(SESSION_KEY)).toBe(stored);
  });
});

describe('password sign-in and sign-out', () => {
  it('signs in with this window’s device id, and keeps it after sign-out', async () => {
    const { store, deps, sent } = setup({
      'POST /auth/login': () => json({ token: 'tok', user_id: 'u1', username: 'ana' }),
    });
    await store.getState().login('ana@example.com', 'secret-pass');
    const deviceId = localStorage.getItem(DEVICE_KEY);
    expect(deviceId).toMatch(/^[0-9a-f-]{36}$/);
    expect(JSON.parse(sent[0]?.init.body as string)).toEqual({
      username: 'ana@example.com',
      password: 'secret-pass',
      device_id: deviceId,
    });
    expect(store.getState()).toMatchObject({
      isAuthenticated: true,
      isLoading: false,
      userId: 'u1',
    });
    expect(JSON.parse(localStorage.getItem(SESSION_KEY) ?? '')).toEqual({
      token: 'tok',
      userId: 'u1',
      username: 'ana',
      deviceId,
    });

    store.getState().logout();
    expect(store.getState()).toMatchObject({
      isAuthenticated: false,
      token: null,
      isPlatformAdmin: false,
    });
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
    expect(localStorage.getItem(DEVICE_KEY)).toBe(deviceId);
    expect(deps.realtime.disconnect).toHaveBeenCalled();
    expect(deps.setWindowTitle).toHaveBeenLastCalledWith('Velmora');
  });

  it('shows the service text when sign-in is refused', async () => {
    const { store } = setup({
      'POST /auth/login': () => json({ error: 'Incorrect username or password.' }, 400),
    });
    await store.getState().login('ana', 'wrong');
    expect(store.getState()).toMatchObject({
      isAuthenticated: false,
      isLoading: false,
      error: 'Incorrect username or password.',
    });
  });

  it('signs out when any request answers 401', async () => {
    localStorage.setItem(SESSION_KEY, JSON.stringify(record('stale')));
    const { store, api } = setup({ 'GET /users/me': () => json({ error: 'expired' }, 401) });
    store.getState().restore();
    await expect(api.getMe()).rejects.toThrow('expired');
    expect(store.getState().isAuthenticated).toBe(false);
    expect(api.token).toBeNull();
    expect(localStorage.getItem(SESSION_KEY)).toBeNull();
  });
});

describe('fingerprint sign-in', () => {
  it('starts a session from the host’s credential without asking the service', async () => {
    const { store, deps, sent } = setup();
    vi.mocked(deps.authenticateBiometric).mockResolvedValue({
      token: 'bio',
      user_id: 'u9',
      username: 'zed',
    });
    await store.getState().loginWithBiometric();
    expect(store.getState()).toMatchObject({ isAuthenticated: true, token: 'bio', userId: 'u9' });
    expect(sent).toHaveLength(0);
  });

  it('reports a host refusal with the fixed sentence', async () => {
    const { store, deps } = setup();
    vi.mocked(deps.authenticateBiometric).mockRejectedValue(
      new HostCommandError('authenticate_biometric', 'User cancelled'),
    );
    await store.getState().loginWithBiometric();
    expect(store.getState()).toMatchObject({
      isAuthenticated: false,
      error: 'Biometric authentication failed',
    });
  });
});

describe('token renewal', () => {
  function signedIn(refresh: Route) {
    localStorage.setItem(SESSION_KEY, JSON.stringify(record('t0')));
    const context = setup({ 'POST /auth/refresh': refresh });
    context.store.getState().restore();
    return context;
  }
  const refreshes = (sent: { path: string }[]) =>
    sent.filter((s) => s.path === '/auth/refresh').length;

  it('renews 60 s after the start and every 20 minutes, replacing the token everywhere', async () => {
    let n = 0;
    const { store, api, sent } = signedIn(() => json({ token: `t${String((n += 1))}` }));
    await vi.advanceTimersByTimeAsync(59_999);
    expect(refreshes(sent)).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(store.getState().token).toBe('t1');
    expect(api.token).toBe('t1');
    expect(JSON.parse(localStorage.getItem(SESSION_KEY) ?? '')).toEqual(record('t1'));

    window.dispatchEvent(new Event('mousemove'));
    await vi.advanceTimersByTimeAsync(20 * 60_000 - 60_000);
    expect(store.getState().token).toBe('t2');
  });

  it('stops renewing after 30 idle minutes and renews again at the next run after input', async () => {
    const { sent } = signedIn(() => json({ token: 'fresh' }));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(refreshes(sent)).toBe(1);
    // No input: the runs at 20 and 40 minutes; the page load is more than 30 minutes old at 40.
    await vi.advanceTimersByTimeAsync(40 * 60_000 - 60_000);
    expect(refreshes(sent)).toBe(2);
    window.dispatchEvent(new Event('keydown'));
    await vi.advanceTimersByTimeAsync(20 * 60_000);
    expect(refreshes(sent)).toBe(3);
  });

  it('signs out when the renewal answers 401, and keeps the token when it fails otherwise', async () => {
    const failing = signedIn(() => json({ error: 'down' }, 500));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(failing.store.getState().token).toBe('t0');
    failing.store.getState().logout();

    const refused = signedIn(() => json({ error: 'expired' }, 401));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(refused.store.getState().isAuthenticated).toBe(false);
    refused.store.getState().logout();
  });
});
