import { useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { OrgMember, Role, UserRecord } from '../api/types';

export interface MemberDetails {
  users: Record<string, UserRecord | undefined>;
  roles: Record<string, Role[]>;
}

/**
 * The user record and roles of every member, fetched in parallel whenever the member list
 * changes; answers for an organisation no longer shown are dropped.
 */
export function useOrgMemberDetails(
  api: RestClient,
  orgId: string | null,
  members: readonly OrgMember[],
): [MemberDetails, () => void] {
  const [details, setDetails] = useState<MemberDetails>({ users: {}, roles: {} });
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    if (orgId === null) return;
    let current = true;
    const load = async () => {
      const answers = await Promise.all(
        members.map(async (member) => {
          const [user, roles] = await Promise.all([
            api.getUser(member.user_id).catch(() => undefined),
            api.getMemberRoles(orgId, member.user_id).catch(() => [] as Role[]),
          ]);
          return { id: member.user_id, user, roles };
        }),
      );
      if (!current) return;
      setDetails({
        users: Object.fromEntries(answers.map((answer) => [answer.id, answer.user])),
        roles: Object.fromEntries(answers.map((answer) => [answer.id, answer.roles])),
      });
    };
    void load();
    return () => {
      current = false;
    };
  }, [api, orgId, members, generation]);

  return [
    details,
    () => {
      setGeneration((value) => value + 1);
    },
  ];
}

export const displayNameOf = (user: UserRecord | undefined, userId: string) =>
  user?.display_name || user?.username || `${userId.slice(0, 8)}...`;
