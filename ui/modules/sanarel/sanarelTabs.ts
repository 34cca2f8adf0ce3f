import {
  rememberedTab,
  useMemberPermissions,
  type MemberPermissions,
} from '../shared/memberPermissions';

// The module's tabs, each shown to members holding its permission (organisation admins hold
// every one), and the permissions the signed-in member holds.

export type SanarelTab =
  | 'kanban'
  | 'dashboard'
  | 'machines'
  | 'facilities'
  | 'installations'
  | 'customers'
  | 'faults'
  | 'tasks'
  | 'map'
  | 'settings';

export const SANAREL_TABS: readonly { key: SanarelTab; label: string; needs: string }[] = [
  { key: 'kanban', label: 'Kanban', needs: 'sanarel.tasks.read' },
  { key: 'dashboard', label: 'Dashboard', needs: 'sanarel.dashboard.read' },
  { key: 'machines', label: 'Machines', needs: 'sanarel.machines.read' },
  { key: 'facilities', label: 'Facilities', needs: 'sanarel.facilities.read' },
  { key: 'installations', label: 'Installations', needs: 'sanarel.installations.read' },
  { key: 'customers', label: 'Customers', needs: 'sanarel.customers.read' },
  { key: 'faults', label: 'Faults', needs: 'sanarel.faults.read' },
  { key: 'tasks', label: 'Tasks', needs: 'sanarel.tasks.read' },
  { key: 'map', label: 'Map', needs: 'sanarel.facilities.read' },
  { key: 'settings', label: 'Settings', needs: 'sanarel.settings.write' },
];

export const SANAREL_TAB_KEY = 'sanarel_active_tab';

/** The tabs a member holding what `can` says may see, in order. */
export const permittedTabs = (can: (key: string) => boolean) =>
  SANAREL_TABS.filter((tab) => can(tab.needs));

/** The remembered tab (default Kanban), replaced by the first permitted one when not permitted. */
export const chosenTab = (saved: string | null, permitted: readonly { key: SanarelTab }[]) =>
  rememberedTab(saved, permitted, 'kanban');

export type SanarelPermissions = MemberPermissions;

/** The member's "sanarel" permission entries. */
export const useSanarelPermissions = (orgId: string, userId: string | null, isAdmin: boolean) =>
  useMemberPermissions('sanarel', orgId, userId, isAdmin);
