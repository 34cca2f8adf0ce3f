import { Building2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { api as windowApi } from '../api/client';
import { TabBar } from '../components/TabBar';
import type { RestClient } from '../api/restClient';
import type { PermissionGroup } from '../api/types';
import { authStore } from '../auth/authStore';
import { useStoreValue, type Store } from '../store/createStore';
import { GeneralTab } from './GeneralTab';
import { MembersTab } from './MembersTab';
import { orgStore, type OrgState } from './orgStore';
import { PermissionsTab } from './PermissionsTab';
import { RolesTab } from './RolesTab';
import { useOrgMemberDetails } from './useOrgMemberDetails';

type SubTab = 'members' | 'roles' | 'permissions' | 'general';

interface Props {
  api?: RestClient;
  orgs?: Store<OrgState>;
}

/** "Organization Settings": members, roles, permissions and details of the active organisation. */
export function OrgSettingsScreen({ api = windowApi, orgs = orgStore }: Props) {
  const org = useStoreValue(orgs, (state) => state.activeOrg);
  const members = useStoreValue(orgs, (state) => state.orgMembers);
  const userId = useStoreValue(authStore, (state) => state.userId);
  const [tab, setTab] = useState<SubTab>('members');
  const [catalogue, setCatalogue] = useState<PermissionGroup[]>([]);
  const orgId = org?.id ?? null;
  const [details] = useOrgMemberDetails(api, orgId, members);
  const isAdmin = members.some((member) => member.user_id === userId && member.role === 'admin');

  useEffect(() => {
    if (orgId === null) return;
    void orgs.getState().loadOrgMembers();
  }, [orgs, orgId]);

  useEffect(() => {
    if (orgId === null || !isAdmin) return;
    let current = true;
    api
      .listOrgPermissions(orgId)
      .then((groups) => {
        if (current) setCatalogue(groups);
      })
      .catch((error: unknown) => {
        console.warn('[Orgs] permission catalogue not loaded:', error);
      });
    return () => {
      current = false;
    };
  }, [api, orgId, isAdmin]);

  if (org === null) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-muted-foreground">
        <Building2 className="h-10 w-10" aria-hidden />
        <p>No organization selected</p>
      </div>
    );
  }

  const tabs: { key: SubTab; label: string }[] = [
    { key: 'members', label: 'Members' },
    ...(isAdmin
      ? ([
          { key: 'roles', label: 'Roles' },
          { key: 'permissions', label: 'Permissions' },
        ] as const)
      : []),
    { key: 'general', label: 'General' },
  ];
  const shownTab = tabs.some((entry) => entry.key === tab) ? tab : 'members';
  const reloadMembers = () => orgs.getState().loadOrgMembers();

  return (
    <div className="flex h-full flex-col overflow-auto p-6">
      <header className="mb-4">
        <h1 className="text-2xl font-semibold">Organization Settings</h1>
        <p className="text-sm text-muted-foreground">
          {org.name} · {members.length} {members.length === 1 ? 'member' : 'members'}
        </p>
      </header>
      <TabBar
        tabs={tabs}
        active={shownTab}
        onSelect={setTab}
        label="Organization settings"
        className="mb-4"
      />
      {shownTab === 'members' && (
        <MembersTab
          key={org.id}
          api={api}
          orgId={org.id}
          members={members}
          details={details}
          currentUserId={userId}
          isAdmin={isAdmin}
          reloadMembers={reloadMembers}
        />
      )}
      {shownTab === 'roles' && (
        <RolesTab key={org.id} api={api} orgId={org.id} members={members} catalogue={catalogue} />
      )}
      {shownTab === 'permissions' && (
        <PermissionsTab
          key={org.id}
          api={api}
          orgId={org.id}
          members={members}
          details={details}
          catalogue={catalogue}
          currentUserId={userId}
        />
      )}
      {shownTab === 'general' && (
        <GeneralTab
          key={`${org.id}:${org.name}`}
          api={api}
          org={org}
          isAdmin={isAdmin}
          onRenamed={(name) => {
            orgs.getState().renameOrg(org.id, name);
          }}
        />
      )}
    </div>
  );
}
