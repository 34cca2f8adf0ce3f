import { useCallback } from 'react';
import { StaffPermissions } from '../shared/StaffPermissions';
import { hrApi } from './api';
import { loadHr, type Hr } from './hrStore';
import { HR_PERMISSIONS, HR_PRESETS } from './types';

interface Props {
  orgId: string;
  userId: string | null;
  hr: Hr;
}

/** "HR Settings": who may do what in the module. */
export function HrSettings({ orgId, userId, hr }: Props) {
  const load = useCallback(() => hrApi.listStaff(orgId), [orgId]);
  return (
    <div className="flex flex-col gap-3">
      <h2 className="text-lg font-semibold">HR Settings</h2>
      {hr.can('hr.staff.manage') ? (
        <StaffPermissions
          description="Manage who can access the HR module and what they can do"
          editorTitle="Edit HR Permissions"
          removeLabel="Remove All HR Access"
          definitions={HR_PERMISSIONS}
          presets={HR_PRESETS}
          userId={userId}
          load={load}
          save={(user, permissions) => hrApi.setStaffPermissions(orgId, user, permissions)}
          remove={(user) => hrApi.removeStaffAccess(orgId, user)}
          onChanged={() => void loadHr(orgId, userId)}
        />
      ) : (
        <p className="text-sm text-muted-foreground">
          You don&apos;t have permission to manage HR settings.
        </p>
      )}
    </div>
  );
}
