import { useSyncExternalStore } from 'react';
import type { InstalledApp } from '../api/types';
import { orgStore } from '../orgs/orgStore';
import { useStoreValue } from '../store/createStore';
import { AppUsageRanking, appUsage } from './appUsage';
import { moduleRegistry, type WorkspaceModule } from './moduleRegistry';

export interface InstalledModules {
  /** Installed modules of the registry, most used first. */
  modules: WorkspaceModule[];
  /** Installed apps with no module in the registry (yet). */
  otherApps: InstalledApp[];
}

export function splitInstalled(
  registered: readonly WorkspaceModule[],
  installedApps: readonly InstalledApp[],
  ranking: Parameters<typeof AppUsageRanking.order>[1],
): InstalledModules {
  const bySlug = new Map(registered.map((module) => [module.slug, module]));
  const modules: WorkspaceModule[] = [];
  const otherApps: InstalledApp[] = [];
  for (const app of installedApps) {
    const module = bySlug.get(app.slug);
    if (module !== undefined) modules.push(module);
    else otherApps.push(app);
  }
  return { modules: AppUsageRanking.order(modules, ranking), otherApps };
}

export function useInstalledModules(): InstalledModules {
  const registered = useSyncExternalStore(moduleRegistry.subscribe, moduleRegistry.list);
  const installedApps = useStoreValue(orgStore, (state) => state.installedApps);
  const ranking = useStoreValue(appUsage.store, (state) => state.ranking);
  return splitInstalled(registered, installedApps, ranking);
}
