import { api as windowApi } from '../../core/api/client';
import {
  rememberedTab,
  useMemberPermissions,
  type MemberPermissions,
} from '../shared/memberPermissions';

// The module's tabs, each shown to members holding its permission (organisation admins hold
// every one), the permissions the member holds, and the names of their organisation roles
// (which decide the approval gates they may act on).

export type ContractsTab = 'list' | 'dashboard' | 'new' | 'calendar' | 'settings';

export const CONTRACTS_TABS: readonly { key: ContractsTab; label: string; needs: string }[] = [
  { key: 'list', label: 'Contracts', needs: 'contracts.contracts.read' },
  { key: 'dashboard', label: 'Dashboard', needs: 'contracts.dashboard.read' },
  { key: 'new', label: 'New Contract', needs: 'contracts.contracts.write' },
  { key: 'calendar', label: 'Calendar', needs: 'contracts.contracts.read' },
  { key: 'settings', label: 'Settings', needs: 'contracts.settings.write' },
];

export const CONTRACTS_TAB_KEY = 'contracts_active_tab';

export const permittedTabs = (can: (key: string) => boolean) =>
  CONTRACTS_TABS.filter((tab) => can(tab.needs));

/** The remembered tab (default the list), replaced by the first permitted one when not permitted. */
export const chosenTab = (saved: string | null, permitted: readonly { key: ContractsTab }[]) =>
  rememberedTab(saved, permitted, 'list');

export type ContractsAccess = MemberPermissions;

/** The member's "contracts" permission entries. */
export const useContractsAccess = (orgId: string, userId: string | null, isAdmin: boolean) =>
  useMemberPermissions('contracts', orgId, userId, isAdmin);

/** The names of the member's organisation roles; empty while loading or when they fail to load. */
export async function loadRoleNames(orgId: string, userId: string | null): Promise<string[]> {
  if (userId === null) return [];
  try {
    return (await windowApi.getMemberRoles(orgId, userId)).map((role) => role.name);
  } catch (error) {
    console.error('[Contracts] Failed to load roles:', error);
    return [];
  }
}
