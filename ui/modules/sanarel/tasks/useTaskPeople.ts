import { useCallback, useEffect, useState } from 'react';
import { api } from '../../../core/api/client';
import type { OrgMember } from '../../../core/api/types';
import { useModuleContext } from '../../shared/moduleContext';
import { userLabel } from './rules';

export interface TaskPeople {
  members: OrgMember[];
  me: string | null;
  /** Role names of each member, by user id (empty until loaded). */
  rolesOf: (userId: string) => string[];
  /** The signed-in member's role names. */
  myRoles: string[];
  rolesLoaded: boolean;
  label: (userId: string | null | undefined) => string;
}

type RoleNames = Record<string, string[]>;

/** The organisation's members with their role names, and how task screens name them. */
export function useTaskPeople(orgId: string): TaskPeople {
  const { members, userId } = useModuleContext();
  const [loaded, setLoaded] = useState<{
    members: OrgMember[];
    orgId: string;
    roles: RoleNames;
  } | null>(null);

  useEffect(() => {
    let current = true;
    void Promise.all(
      members.map(async (member) => {
        const held = await api.getMemberRoles(orgId, member.user_id).catch(() => []);
        return [member.user_id, held.map((role) => role.name)] as const;
      }),
    ).then((entries) => {
      if (current) setLoaded({ members, orgId, roles: Object.fromEntries(entries) });
    });
    return () => {
      current = false;
    };
  }, [orgId, members]);

  const rolesLoaded = loaded !== null && loaded.members === members && loaded.orgId === orgId;
  const roles = rolesLoaded ? loaded.roles : null;
  const rolesOf = useCallback((id: string) => roles?.[id] ?? [], [roles]);
  const label = useCallback(
    (id: string | null | undefined) => userLabel(id, userId, members),
    [userId, members],
  );
  return {
    members,
    me: userId,
    rolesOf,
    myRoles: userId === null ? [] : rolesOf(userId),
    rolesLoaded,
    label,
  };
}
