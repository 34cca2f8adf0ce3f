import { useEffect, useState } from 'react';
import { api as windowApi } from '../../core/api/client';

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
export function chosenTab(
  saved: string | null,
  permitted: readonly { key: ContractsTab }[],
): ContractsTab | null {
  const wanted = saved ?? 'list';
  return permitted.find((tab) => tab.key === wanted)?.key ?? permitted[0]?.key ?? null;
}

export interface ContractsAccess {
  loading: boolean;
  can: (key: string) => boolean;
}

/** The member's "contracts" permissions, loaded once per organisation; a failure leaves none. */
export function useContractsAccess(
  orgId: string,
  userId: string | null,
  isAdmin: boolean,
): ContractsAccess {
  const [granted, setGranted] = useState<ReadonlySet<string> | null>(null);
  useEffect(() => {
    if (isAdmin || userId === null) return;
    let alive = true;
    windowApi
      .listMemberPermissions(orgId, userId)
      .then((list) => {
        if (!alive) return;
        setGranted(
          new Set(
            list
              .filter((entry) => entry.module === 'contracts')
              .map((entry) => `${entry.module}.${entry.permission}`),
          ),
        );
      })
      .catch((error: unknown) => {
        console.error('[Contracts] Failed to load permissions:', error);
        if (alive) setGranted(new Set());
      });
    return () => {
      alive = false;
    };
  }, [orgId, userId, isAdmin]);
  if (isAdmin) return { loading: false, can: () => true };
  return { loading: userId !== null && granted === null, can: (key) => granted?.has(key) ?? false };
}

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
