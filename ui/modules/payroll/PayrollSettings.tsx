import { useCallback } from 'react';
import { StaffPermissions } from '../shared/StaffPermissions';
import { payrollApi } from './api';
import { loadPayrollPermissions } from './payrollTabs';
import { PAYROLL_PERMISSIONS, PAYROLL_PRESETS } from './types';

interface Props {
  orgId: string;
  userId: string | null;
  can: (permission: string) => boolean;
}

/** "Payroll Settings": who may do what in the module. */
export function PayrollSettings({ orgId, userId, can }: Props) {
  const load = useCallback(() => payrollApi.listStaff(orgId), [orgId]);
  return (
    <div className="flex flex-col gap-3">
      <h2 className="text-lg font-semibold">Payroll Settings</h2>
      {can('payroll.staff.manage') ? (
        <StaffPermissions
          description="Manage who can access Payroll and what they can do"
          editorTitle="Edit Payroll Permissions"
          removeLabel="Remove All Payroll Access"
          definitions={PAYROLL_PERMISSIONS}
          presets={PAYROLL_PRESETS}
          userId={userId}
          load={load}
          save={(user, permissions) => payrollApi.setStaffPermissions(orgId, user, permissions)}
          remove={(user) => payrollApi.removeStaffAccess(orgId, user)}
          onChanged={() => void loadPayrollPermissions(orgId, userId)}
        />
      ) : (
        <p className="text-sm text-muted-foreground">
          You don&apos;t have permission to manage payroll settings.
        </p>
      )}
    </div>
  );
}
