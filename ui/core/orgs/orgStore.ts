import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import type { InstalledApp, OrgMember, Organization } from '../api/types';
import { activeOrgKey, readStored, removeStored, writeStored } from '../storage';
import { createStore, type Store } from '../store/createStore';
import { appUsage as windowAppUsage, type AppUsageRanking } from '../workspace/appUsage';

export interface OrgState {
  orgs: Organization[];
  activeOrg: Organization | null;
  orgMembers: OrgMember[];
  installedApps: InstalledApp[];
  isLoading: boolean;
  error: string | null;

  loadOrgs: () => Promise<void>;
  restoreActiveOrg: () => void;
  setActiveOrg: (org: Organization) => void;
  createOrg: (name: string, slug: string) => Promise<Organization>;
  /** Takes a name the service has accepted into the list and the active organisation. */
  renameOrg: (orgId: string, name: string) => void;
  loadOrgMembers: () => Promise<void>;
  loadInstalledApps: () => Promise<void>;
  clearOrg: () => void;
}

const empty = (): Pick<
  OrgState,
  'orgs' | 'activeOrg' | 'orgMembers' | 'installedApps' | 'isLoading' | 'error'
> => ({
  orgs: [],
  activeOrg: null,
  orgMembers: [],
  installedApps: [],
  isLoading: false,
  error: null,
});

export function createOrgStore(api: RestClient, usage: AppUsageRanking): Store<OrgState> {
  return createStore<OrgState>((set, get) => {
    // Only the newest load may write its answer: switching quickly must not let a late answer win.
    let listGeneration = 0;

    /** Runs a load for the active organisation and keeps its answer only if still current. */
    const forActiveOrg = async <T>(
      load: (orgId: string) => Promise<T>,
      apply: (value: T) => void,
    ) => {
      const org = get().activeOrg;
      if (org === null) return;
      try {
        const value = await load(org.id);
        if (get().activeOrg?.id === org.id) apply(value);
      } catch (error) {
        console.warn('[Orgs] load failed:', error);
      }
    };

    return {
      ...empty(),

      async loadOrgs() {
        const generation = (listGeneration += 1);
        set({ isLoading: true, error: null });
        try {
          const orgs = await api.listOrgs();
          if (generation === listGeneration) set({ orgs, isLoading: false });
        } catch (error) {
          if (generation === listGeneration) {
            set({
              isLoading: false,
              error: error instanceof Error ? error.message : 'Failed to load organizations',
            });
          }
          throw error;
        }
      },

      restoreActiveOrg() {
        const { orgs } = get();
        const rememberedId = readStored(activeOrgKey());
        const chosen = orgs.find((org) => org.id === rememberedId) ?? orgs[0];
        if (chosen !== undefined) {
          get().setActiveOrg(chosen);
          return;
        }
        // A session whose user has no organisation keeps nothing of an earlier session's (a
        // sign-out after a 401 leaves the store as it was until now).
        removeStored(activeOrgKey());
        set({ activeOrg: null, orgMembers: [], installedApps: [] });
      },

      setActiveOrg(org) {
        writeStored(activeOrgKey(), org.id);
        set({ activeOrg: org, orgMembers: [], installedApps: [] });
        void get().loadOrgMembers();
        void get().loadInstalledApps();
        void usage.load(api);
      },

      async createOrg(name, slug) {
        set({ isLoading: true, error: null });
        try {
          const created = await api.createOrg(name, slug);
          writeStored(activeOrgKey(), created.id);
          // The new organisation has no members or apps to load yet; screens load what they need.
          set((state) => ({
            orgs: [...state.orgs, created],
            activeOrg: created,
            orgMembers: [],
            installedApps: [],
            isLoading: false,
          }));
          return created;
        } catch (error) {
          set({
            isLoading: false,
            error: error instanceof Error ? error.message : 'Failed to create organization',
          });
          throw error;
        }
      },

      renameOrg(orgId, name) {
        set((state) => ({
          orgs: state.orgs.map((org) => (org.id === orgId ? { ...org, name } : org)),
          activeOrg: state.activeOrg?.id === orgId ? { ...state.activeOrg, name } : state.activeOrg,
        }));
      },

      loadOrgMembers: () =>
        forActiveOrg(
          (orgId) => api.listOrgMembers(orgId),
          (orgMembers) => {
            set({ orgMembers });
          },
        ),

      loadInstalledApps: () =>
        forActiveOrg(
          (orgId) => api.listOrgApps(orgId),
          (installedApps) => {
            set({ installedApps });
          },
        ),

      clearOrg() {
        listGeneration += 1;
        removeStored(activeOrgKey());
        set(empty());
      },
    };
  });
}

/** The window's organisation store. */
export const orgStore = createOrgStore(windowApi, windowAppUsage);
