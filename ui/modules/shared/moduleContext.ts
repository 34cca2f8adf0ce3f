import { useEffect, useRef } from 'react';
import type { OrgMember } from '../../core/api/types';
import { authStore } from '../../core/auth/authStore';
import { orgStore } from '../../core/orgs/orgStore';
import { useStoreValue } from '../../core/store/createStore';
import { takeNavParams } from '../../core/workspace/navigation';

export interface ActiveOrg {
  id: string;
  name: string;
}

export interface ModuleContext {
  org: ActiveOrg;
  members: OrgMember[];
  userId: string | null;
  /** An organisation admin holds every module permission. */
  isAdmin: boolean;
}

/** Whether the user is an admin of the organisation, by its member list. */
export function isOrgAdmin(members: readonly OrgMember[], userId: string | null): boolean {
  return (
    userId !== null &&
    members.some((member) => member.user_id === userId && member.role === 'admin')
  );
}

/** The active organisation, its members and the signed-in user, kept current from the stores. */
export function useModuleContext(): Omit<ModuleContext, 'org'> & { org: ActiveOrg | null } {
  const activeOrg = useStoreValue(orgStore, (state) => state.activeOrg);
  const members = useStoreValue(orgStore, (state) => state.orgMembers);
  const userId = useStoreValue(authStore, (state) => state.userId);
  return {
    org: activeOrg === null ? null : { id: activeOrg.id, name: activeOrg.name },
    members,
    userId,
    isAdmin: isOrgAdmin(members, userId),
  };
}

/**
 * Hands the module the navigation parameters parked for it, taking them on mount and whenever
 * the active organisation changes, so that the same parameters are acted on once. While no
 * organisation is active they stay parked.
 */
export function useNavParams(handler: (params: Record<string, unknown>) => void): void {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const latest = useRef(handler);
  useEffect(() => {
    latest.current = handler;
  });
  useEffect(() => {
    if (orgId === null) return;
    const params = takeNavParams();
    if (params !== null) latest.current(params);
  }, [orgId]);
}
