import { useCallback } from 'react';
import { StaffPermissions } from '../shared/StaffPermissions';
import { fleetApi } from './api';
import { loadFleet, type FleetTabProps } from './fleetStore';
import { NoAccess } from '../shared/NoAccess';
import { FLEET_PERMISSIONS, FLEET_PRESETS } from './types';

/** Who may do what in Fleet Manager. */
export function FleetSettings({ orgId, userId, fleet }: FleetTabProps) {
  const load = useCallback(() => fleetApi.listStaff(orgId), [orgId]);
  if (!fleet.can('fleet.settings.manage')) {
    return <NoAccess text="You don't have permission to manage fleet settings." />;
  }
  return (
    <div className="flex flex-col gap-3">
      <h2 className="text-lg font-semibold">Staff &amp; Permissions</h2>
      <StaffPermissions
        description="Manage who can access Fleet Manager and what they can do"
        editorTitle="Edit Fleet Permissions"
        removeLabel="Remove All Fleet Access"
        definitions={FLEET_PERMISSIONS}
        presets={FLEET_PRESETS}
        userId={userId}
        load={load}
        save={(user, permissions) => fleetApi.setStaffPermissions(orgId, user, permissions)}
        remove={(user) => fleetApi.removeStaffAccess(orgId, user)}
        onChanged={() => void loadFleet(orgId, userId)}
      />
    </div>
  );
}
