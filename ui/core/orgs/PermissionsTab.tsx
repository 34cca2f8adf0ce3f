import { EmptySelection } from '../components/EmptySelection';
import { useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { OrgMember, PermissionGroup, Role } from '../api/types';
import { PermissionCatalogueView } from './PermissionCatalogueView';
import { permissionIds } from './permissionCatalogue';
import type { MemberDetails } from './useOrgMemberDetails';

interface Props {
  api: RestClient;
  orgId: string;
  members: readonly OrgMember[];
  details: MemberDetails;
  catalogue: readonly PermissionGroup[];
  currentUserId: string | null;
}

/** Each non-admin member's effective permissions, read-only: roles are where they change. */
export function PermissionsTab({ api, orgId, members, details, catalogue, currentUserId }: Props) {
  const [filter, setFilter] = useState('');
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [roles, setRoles] = useState<Role[]>([]);

  useEffect(() => {
    if (selectedId === null) return;
    let current = true;
    void Promise.all([
      api.listMemberPermissions(orgId, selectedId).catch(() => []),
      api.getMemberRoles(orgId, selectedId).catch(() => [] as Role[]),
    ]).then(([permissions, memberRoles]) => {
      if (!current) return;
      setTicked(new Set(permissionIds(permissions)));
      setRoles(memberRoles);
    });
    return () => {
      current = false;
    };
  }, [api, orgId, selectedId]);

  const term = filter.trim().toLowerCase();
  const shown = members.filter((member) => {
    if (member.role === 'admin') return false;
    const user = details.users[member.user_id];
    return [user?.display_name, user?.username, member.user_id].some((text) =>
      (text ?? '').toLowerCase().includes(term),
    );
  });

  return (
    <div className="flex flex-col gap-4">
      <p className="rounded-md border border-amber-400 bg-amber-50 p-3 text-sm text-amber-900">
        Permissions are now managed through Roles. This view is read-only. Use the Roles tab to
        assign permissions.
      </p>
      <div className="flex gap-4">
        <aside className="w-72 shrink-0 rounded-lg border">
          <div className="border-b p-3">
            <h3 className="font-medium">Member Permissions</h3>
            <p className="text-xs text-muted-foreground">
              Select a member to manage their permissions. Admins have all permissions by default.
            </p>
            <input
              className="mt-2 w-full rounded-md border bg-background px-3 py-2 text-sm"
              placeholder="Search members..."
              value={filter}
              onChange={(event) => {
                setFilter(event.target.value);
                setSelectedId(null);
              }}
            />
          </div>
          {shown.length === 0 ? (
            <p className="p-3 text-sm text-muted-foreground">
              No non-admin members. Admins have all permissions automatically.
            </p>
          ) : (
            <ul className="divide-y">
              {shown.map((member) => {
                const user = details.users[member.user_id];
                return (
                  <li key={member.user_id}>
                    <button
                      type="button"
                      className={`w-full px-3 py-2 text-left text-sm hover:bg-accent ${
                        member.user_id === selectedId ? 'bg-accent' : ''
                      }`}
                      onClick={() => {
                        setSelectedId(member.user_id);
                      }}
                    >
                      <div className="font-medium">
                        {user?.display_name ?? member.user_id.slice(0, 8)}
                        {member.user_id === currentUserId && ' (you)'}
                      </div>
                      <div className="text-xs text-muted-foreground">
                        @{user?.username ?? '...'} · {member.role}
                      </div>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </aside>
        <div className="min-w-0 flex-1">
          {selectedId === null ? (
            <EmptySelection
              title="Select a member"
              hint="Choose a member from the left to manage their permissions"
            />
          ) : (
            <div className="flex flex-col gap-3">
              <div className="flex flex-wrap items-center gap-1 text-sm">
                Roles:
                {roles.map((role) => (
                  <span key={role.id} className="rounded-full bg-secondary px-2 text-xs">
                    {role.name}
                  </span>
                ))}
              </div>
              <PermissionCatalogueView catalogue={catalogue} ticked={ticked} readOnly />
            </div>
          )}
        </div>
      </div>
    </div>
  );
}
