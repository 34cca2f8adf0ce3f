// The fleet module's tabs, each shown to a member holding its permission.

export type FleetTab =
  'dashboard' | 'vehicles' | 'drivers' | 'assignments' | 'maintenance' | 'tracking' | 'settings';

export const FLEET_TABS: readonly { key: FleetTab; label: string; needs: string }[] = [
  { key: 'dashboard', label: 'Dashboard', needs: 'fleet.vehicles.read' },
  { key: 'vehicles', label: 'Vehicles', needs: 'fleet.vehicles.read' },
  { key: 'drivers', label: 'Drivers', needs: 'fleet.drivers.read' },
  { key: 'assignments', label: 'Assignments', needs: 'fleet.assignments.read' },
  { key: 'maintenance', label: 'Maintenance', needs: 'fleet.maintenance.read' },
  { key: 'tracking', label: 'Tracking', needs: 'fleet.tracking.read' },
  { key: 'settings', label: 'Settings', needs: 'fleet.settings.manage' },
];

export const FLEET_TAB_KEY = 'fleet_active_tab';

/** The tabs the member may see. */
export const permittedTabs = (can: (permission: string) => boolean) =>
  FLEET_TABS.filter((tab) => can(tab.needs));

/** The tab remembered for this window when the member may see it, else the first they may. */
export function startingTab(can: (permission: string) => boolean): FleetTab | null {
  const allowed = permittedTabs(can);
  const saved = sessionStorage.getItem(FLEET_TAB_KEY);
  return allowed.find((tab) => tab.key === saved)?.key ?? allowed[0]?.key ?? null;
}
