import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../api/restClient';
import type { InstalledApp, Organization } from '../api/types';
import { AppUsageRanking } from '../workspace/appUsage';
import { createOrgStore } from './orgStore';

const org = (id: string): Organization => ({ id, name: `Org ${id}`, slug: id });
const app = (slug: string): InstalledApp => ({ slug, name: slug });

function deferred<T>() {
  let resolve!: (value: T) => void;
  const promise = new Promise<T>((ok) => {
    resolve = ok;
  });
  return { promise, resolve };
}

function setup(orgs: Organization[]) {
  const appLoads = new Map<string, ReturnType<typeof deferred<InstalledApp[]>>>();
  const api = {
    listOrgs: vi.fn(() => Promise.resolve(orgs)),
    listOrgMembers: vi.fn(() => Promise.resolve([])),
    listOrgApps: vi.fn((orgId: string) => {
      const load = deferred<InstalledApp[]>();
      appLoads.set(orgId, load);
      return load.promise;
    }),
    listAppUsage: vi.fn(() => Promise.resolve([])),
    createOrg: vi.fn((name: string, slug: string) =>
      slug === 'taken'
        ? Promise.reject(new Error('Slug already in use'))
        : Promise.resolve({ id: 'new', name, slug }),
    ),
  } as unknown as RestClient;
  return { store: createOrgStore(api, new AppUsageRanking()), appLoads };
}

afterEach(() => {
  localStorage.clear();
});

describe('organisation store', () => {
  it('makes the remembered organisation active, else the first one', async () => {
    localStorage.setItem('velmora_org_main', 'b');
    const remembered = setup([org('a'), org('b')]);
    await remembered.store.getState().loadOrgs();
    remembered.store.getState().restoreActiveOrg();
    expect(remembered.store.getState().activeOrg?.id).toBe('b');

    localStorage.setItem('velmora_org_main', 'gone');
    const fallback = setup([org('a'), org('b')]);
    await fallback.store.getState().loadOrgs();
    fallback.store.getState().restoreActiveOrg();
    expect(fallback.store.getState().activeOrg?.id).toBe('a');
    expect(localStorage.getItem('velmora_org_main')).toBe('a');

    const none = setup([]);
    await none.store.getState().loadOrgs();
    none.store.getState().restoreActiveOrg();
    expect(none.store.getState().activeOrg).toBeNull();
  });

  it("starts a user without organisations with none of the previous user's", async () => {
    const served = [org('a')];
    const { store, appLoads } = setup(served);
    await store.getState().loadOrgs();
    store.getState().restoreActiveOrg();
    appLoads.get('a')?.resolve([app('it-helpdesk')]);
    await vi.waitFor(() => {
      expect(store.getState().installedApps).toHaveLength(1);
    });

    // The session ends with a 401 (the store is not cleared); the next user belongs nowhere.
    served.length = 0;
    await store.getState().loadOrgs();
    store.getState().restoreActiveOrg();
    expect(store.getState()).toMatchObject({
      orgs: [],
      activeOrg: null,
      installedApps: [],
      orgMembers: [],
    });
    expect(localStorage.getItem('velmora_org_main')).toBeNull();
  });

  it('keeps a late answer for an organisation switched away from out of the store', async () => {
    const { store, appLoads } = setup([org('a'), org('b')]);
    store.getState().setActiveOrg(org('a'));
    store.getState().setActiveOrg(org('b'));
    appLoads.get('b')?.resolve([app('pos')]);
    appLoads.get('a')?.resolve([app('helpdesk')]);
    await vi.waitFor(() => {
      expect(store.getState().installedApps).toEqual([app('pos')]);
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(store.getState().installedApps).toEqual([app('pos')]);
  });

  it('clears everything, the remembered id included', async () => {
    const { store } = setup([org('a')]);
    await store.getState().loadOrgs();
    store.getState().restoreActiveOrg();
    store.getState().clearOrg();
    expect(store.getState()).toMatchObject({ orgs: [], activeOrg: null, installedApps: [] });
    expect(localStorage.getItem('velmora_org_main')).toBeNull();
  });

  it('creates an organisation, makes it active and remembers it; a failure keeps the message', async () => {
    const { store } = setup([org('a')]);
    await store.getState().loadOrgs();
    await expect(store.getState().createOrg('New Co', 'new-co')).resolves.toMatchObject({
      id: 'new',
    });
    expect(store.getState().orgs.map((o) => o.id)).toEqual(['a', 'new']);
    expect(store.getState().activeOrg?.id).toBe('new');
    expect(localStorage.getItem('velmora_org_main')).toBe('new');

    await expect(store.getState().createOrg('X', 'taken')).rejects.toThrow('Slug already in use');
    expect(store.getState()).toMatchObject({ error: 'Slug already in use', isLoading: false });
    expect(store.getState().activeOrg?.id).toBe('new');
  });
});
