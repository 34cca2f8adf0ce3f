import { describe, expect, it, vi } from 'vitest';
import { ApiError } from '../api/restClient';
import type { UserRecord } from '../api/types';
import type { AuthState } from '../auth/authStore';
import type { OrgState } from '../orgs/orgStore';
import { createStore } from '../store/createStore';
import { endsSession, startBootRunner } from './boot';

describe('start-up sign-out rule', () => {
  const cases: [string, unknown, boolean][] = [
    ['a 404 answer', new ApiError('HTTP 404', 404), true],
    ['a 401 answer text', new ApiError('HTTP 401', 401), true],
    ['an authentication text', new Error('Authentication required'), true],
    ['"Unauthorized"', new Error('Unauthorized'), true],
    ['"Not Found" as a plain value', 'User Not Found', true],
    ['a 500 answer', new ApiError('HTTP 500', 500), false],
    ['a network failure', new TypeError('Failed to fetch'), false],
  ];
  it.each(cases)('%s', (_name, error, signsOut) => {
    expect(endsSession(error)).toBe(signsOut);
  });
});

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

function setup() {
  const logout = vi.fn(() => {
    auth.setState({ isAuthenticated: false });
  });
  const auth = createStore<AuthState>(
    () => ({ isAuthenticated: false, isPlatformAdmin: false, logout }) as unknown as AuthState,
  );
  const loadOrgs = vi.fn(() => Promise.resolve());
  const restoreActiveOrg = vi.fn();
  const orgs = createStore<OrgState>(() => ({ loadOrgs, restoreActiveOrg }) as unknown as OrgState);
  const profiles: ReturnType<typeof deferred<UserRecord>>[] = [];
  const api = {
    getMe: vi.fn(() => {
      const next = deferred<UserRecord>();
      profiles.push(next);
      return next.promise;
    }),
  };
  const boot = createStore(() => ({ workspaceReady: false }));
  const stop = startBootRunner({ api, auth, orgs, boot });
  return { auth, orgs, api, boot, stop, profiles, logout, loadOrgs, restoreActiveOrg };
}

const user = { id: 'u', username: 'a', display_name: 'A', email: 'a@x', is_platform_admin: true };
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('boot run', () => {
  it('reads the profile, loads and restores organisations, then opens the workspace', async () => {
    const { auth, boot, profiles, loadOrgs, restoreActiveOrg } = setup();
    auth.setState({ isAuthenticated: true });
    expect(boot.getState().workspaceReady).toBe(false);
    profiles[0]?.resolve(user);
    await settle();
    expect(auth.getState().isPlatformAdmin).toBe(true);
    expect(loadOrgs).toHaveBeenCalled();
    expect(restoreActiveOrg).toHaveBeenCalled();
    expect(boot.getState().workspaceReady).toBe(true);
  });

  it('signs out on a 404 profile read and opens the workspace anyway on a 500', async () => {
    const notFound = setup();
    notFound.auth.setState({ isAuthenticated: true });
    notFound.profiles[0]?.reject(new ApiError('HTTP 404', 404));
    await settle();
    expect(notFound.logout).toHaveBeenCalledTimes(1);
    expect(notFound.loadOrgs).not.toHaveBeenCalled();
    expect(notFound.boot.getState().workspaceReady).toBe(false);

    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const failing = setup();
    failing.auth.setState({ isAuthenticated: true });
    failing.profiles[0]?.reject(new ApiError('HTTP 500', 500));
    await settle();
    expect(failing.logout).not.toHaveBeenCalled();
    expect(failing.loadOrgs).toHaveBeenCalled();
    expect(failing.boot.getState().workspaceReady).toBe(true);
  });

  it('abandons a run whose session ended or was replaced while it ran', async () => {
    const { auth, boot, profiles, logout, loadOrgs } = setup();
    auth.setState({ isAuthenticated: true });
    auth.setState({ isAuthenticated: false });
    auth.setState({ isAuthenticated: true });
    // The first run's late failure neither signs the new session out nor opens the workspace.
    profiles[0]?.reject(new ApiError('HTTP 404', 404));
    await settle();
    expect(logout).not.toHaveBeenCalled();
    expect(boot.getState().workspaceReady).toBe(false);
    expect(loadOrgs).not.toHaveBeenCalled();

    profiles[1]?.resolve(user);
    await settle();
    expect(loadOrgs).toHaveBeenCalledTimes(1);
    expect(boot.getState().workspaceReady).toBe(true);
  });

  it('stops following the session once stopped', async () => {
    const { auth, boot, profiles, stop } = setup();
    auth.setState({ isAuthenticated: true });
    stop();
    profiles[0]?.resolve(user);
    await settle();
    expect(boot.getState().workspaceReady).toBe(false);
  });
});
