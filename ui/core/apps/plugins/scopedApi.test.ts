import { describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../../api/restClient';
import { createScopedApi } from './scopedApi';

function client() {
  return {
    token: 'secret-token',
    getMe: vi.fn(function (this: unknown) {
      return Promise.resolve({ id: 'u1', self: this });
    }),
    updateMe: vi.fn(() => Promise.resolve({})),
    getOrg: vi.fn(() => Promise.resolve({ id: 'o1' })),
    setToken: vi.fn(),
    request: vi.fn(() => Promise.resolve({})),
  };
}

describe('scoped API of a plugin', () => {
  it('calls the client for methods of granted scopes, on the client itself', async () => {
    const rest = client();
    const api = createScopedApi(rest as unknown as RestClient, ['user.read']);
    await expect(api.getMe?.()).resolves.toMatchObject({ id: 'u1', self: rest });
  });

  it.each([
    ['updateMe', 'requires one of [user.write]'],
    ['sendMessage', 'requires one of [messaging.write, messaging.send]'],
    ['token', 'requires one of [unknown]'],
    ['setToken', 'requires one of [unknown]'],
    ['request', 'requires one of [unknown]'],
  ])('refuses %s without reaching the service', async (name, scopes) => {
    const rest = client();
    const api = createScopedApi(rest as unknown as RestClient, ['user.read']);
    await expect(api[name]?.()).rejects.toThrow(
      `Permission denied: method '${name}' ${scopes} — not granted for this app`,
    );
    expect(rest.updateMe).not.toHaveBeenCalled();
    expect(rest.setToken).not.toHaveBeenCalled();
    expect(rest.request).not.toHaveBeenCalled();
  });

  it('keeps methods the client lacks unavailable even when their scope is granted', async () => {
    const api = createScopedApi(client() as unknown as RestClient, ['analytics.read', 'org.read']);
    await expect(api.getAnalytics?.()).rejects.toThrow('Permission denied');
    expect(Object.keys(api)).toEqual(['getOrg']);
    expect('token' in api).toBe(false);
    expect(() => {
      (api as Record<string, unknown>).getMe = () => null;
    }).toThrow();
  });
});
