import { useSyncExternalStore } from 'react';
import type { InstalledApp } from '../api/types';
import { readManifest } from '../apps/manifest';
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
  // An app stands for a module by its own slug or by the `module_slug` its manifest names.
  const slugsOf = (app: InstalledApp) => {
    const moduleSlug = readManifest(app).module_slug;
    return moduleSlug === undefined ? [app.slug] : [app.slug, moduleSlug];
  };
  const installedSlugs = new Set(installedApps.flatMap(slugsOf));
  const registeredSlugs = new Set(registered.map((module) => module.slug));
  // Registry order: built-in modules first, then plugins, each in the order they were added.
  const modules = registered.filter((module) => installedSlugs.has(module.slug));
  const otherApps = installedApps.filter(
    (app) => !slugsOf(app).some((slug) => registeredSlugs.has(slug)),
  );
  return { modules: AppUsageRanking.order(modules, ranking), otherApps };
}

export function useInstalledModules(): InstalledModules {
  const registered = useSyncExternalStore(moduleRegistry.subscribe, moduleRegistry.list);
  const installedApps = useStoreValue(orgStore, (state) => state.installedApps);
  const ranking = useStoreValue(appUsage.store, (state) => state.ranking);
  return splitInstalled(registered, installedApps, ranking);
}
