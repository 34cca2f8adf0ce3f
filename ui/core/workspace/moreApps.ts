import type { InstalledApp } from '../api/types';
import type { WorkspaceModule } from './moduleRegistry';

export const MORE_APPS_WIDTH = 420;

/** Where the panel opens: beside the sidebar, 100 px above the button, never above 60 px. */
export function moreAppsPosition(
  sidebarCollapsed: boolean,
  buttonTop: number,
): { left: number; top: number } {
  return { left: sidebarCollapsed ? 72 : 200, top: Math.max(60, buttonTop - 100) };
}

export function filterApps(
  modules: readonly WorkspaceModule[],
  otherApps: readonly InstalledApp[],
  search: string,
): { modules: WorkspaceModule[]; otherApps: InstalledApp[] } {
  const term = search.trim().toLowerCase();
  const matches = (text: string | null | undefined) => (text ?? '').toLowerCase().includes(term);
  return {
    modules: modules.filter((module) => matches(module.label)),
    otherApps: otherApps.filter((app) => matches(app.name) || matches(app.category)),
  };
}
