import { useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { OrgState } from '../orgs/orgStore';
import { useStoreValue, type Store } from '../store/createStore';
import type { CatalogueApp } from './catalogue';

/** Installs and uninstalls apps for the active organisation; shared by the list and details. */
export function useAppInstaller(api: RestClient, orgs: Store<OrgState>, onChanged: () => void) {
  const activeOrg = useStoreValue(orgs, (state) => state.activeOrg);
  const installedApps = useStoreValue(orgs, (state) => state.installedApps);
  const [busyId, setBusyId] = useState<string | null>(null);
  const [needsOrg, setNeedsOrg] = useState(false);
  const installedIds = new Set(installedApps.map((app) => app.id ?? app.app_id));

  const install = async (app: CatalogueApp) => {
    if (activeOrg === null) {
      if (app.requires_org) setNeedsOrg(true);
      return;
    }
    setBusyId(app.id);
    try {
      await api.installApp(app.id, activeOrg.id);
      await orgs.getState().loadInstalledApps();
      onChanged();
    } catch (error) {
      window.alert(
        error instanceof Error && error.message ? error.message : 'Failed to install app',
      );
    } finally {
      setBusyId(null);
    }
  };

  const uninstall = async (app: CatalogueApp) => {
    if (activeOrg === null) return;
    setBusyId(app.id);
    try {
      await api.uninstallApp(app.id, activeOrg.id);
      await orgs.getState().loadInstalledApps();
      onChanged();
    } catch (error) {
      console.error('[Marketplace] uninstall failed:', error);
    } finally {
      setBusyId(null);
    }
  };

  return {
    activeOrg,
    installedCount: installedApps.length,
    isInstalled: (app: CatalogueApp) => installedIds.has(app.id),
    busyId,
    install,
    uninstall,
    needsOrg,
    closeNeedsOrg: () => {
      setNeedsOrg(false);
    },
  };
}

export type AppInstaller = ReturnType<typeof useAppInstaller>;
