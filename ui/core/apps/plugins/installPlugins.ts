import { api as windowApi } from '../../api/client';
import { orgStore } from '../../orgs/orgStore';
import { moduleRegistry } from '../../workspace/moduleRegistry';
import { addWorkspaceStartHook } from '../../workspace/startHooks';
import { PluginLoader } from './pluginLoader';
import { pluginTab } from './PluginTab';
import { bundleReader, hostPluginCache } from './pluginRuntime';

/** The window's plugin loader; loaded plugins stay registered for the window's life. */
export const pluginLoader = new PluginLoader({
  host: hostPluginCache,
  reader: bundleReader,
  client: windowApi,
  registry: moduleRegistry,
  mount: pluginTab,
});

/** Loads the installed plugins whenever the organisation's installed apps change. */
export function installPlugins(): void {
  addWorkspaceStartHook(() => {
    const loadInstalled = (apps: ReturnType<typeof orgStore.getState>['installedApps']) => {
      if (apps.length > 0) void pluginLoader.loadAll(apps);
    };
    loadInstalled(orgStore.getState().installedApps);
    return orgStore.subscribe((state, previous) => {
      if (state.installedApps !== previous.installedApps) loadInstalled(state.installedApps);
    });
  });
}
