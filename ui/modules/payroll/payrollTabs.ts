import { useEffect } from 'react';
import { createStore, useStoreValue } from '../../core/store/createStore';
import { holds } from '../shared/modulePermissions';
import { payrollApi } from './api';

// The payroll tabs, who sees each, and the member's permissions loaded once per organisation.

export type PayrollTab = 'dashboard' | 'structures' | 'runs' | 'payslips' | 'loans' | 'settings';

export const PAYROLL_TABS: readonly { key: PayrollTab; label: string; anyOf: readonly string[] }[] =
  [
    { key: 'dashboard', label: 'Dashboard', anyOf: [] },
    { key: 'structures', label: 'Salary Structures', anyOf: ['payroll.salary.read'] },
    { key: 'runs', label: 'Run Payroll', anyOf: ['payroll.runs.read'] },
    { key: 'payslips', label: 'Payslips', anyOf: ['payroll.payslips.read'] },
    {
      key: 'loans',
      label: 'Loans & Overtime',
      anyOf: ['payroll.loans.read', 'payroll.overtime.read'],
    },
    {
      key: 'settings',
      label: 'Settings',
      anyOf: ['payroll.staff.manage', 'payroll.settings.manage'],
    },
  ];

export const PAYROLL_TAB_KEY = 'payroll_active_tab';

/** The tabs a member holding what `can` says may see. */
export function visibleTabs(can: (permission: string) => boolean) {
  return PAYROLL_TABS.filter((tab) => tab.anyOf.length === 0 || tab.anyOf.some(can));
}

/**
 * The tab to show: the remembered one when it is a tab the member may see, else the dashboard
 * (a stored value that is no tab key, or a tab whose permission was taken away).
 */
export function shownTab(stored: string | null, can: (permission: string) => boolean): PayrollTab {
  return visibleTabs(can).find((tab) => tab.key === stored)?.key ?? 'dashboard';
}

interface PermissionState {
  key: string | null;
  permissions: string[];
  loaded: boolean;
}

const permissionStore = createStore<PermissionState>(() => ({
  key: null,
  permissions: [],
  loaded: false,
}));

/** Loads the member's own entry of the staff list; none, or a failure, grants nothing. */
export async function loadPayrollPermissions(orgId: string, userId: string | null): Promise<void> {
  const key = `${orgId}|${String(userId)}`;
  permissionStore.setState({ key, loaded: false });
  const staff = await payrollApi.listStaff(orgId).catch((error: unknown) => {
    console.error('[Payroll] Failed to load permissions:', error);
    return [];
  });
  if (permissionStore.getState().key !== key) return;
  const own = staff.find((entry) => entry.user_id === userId);
  permissionStore.setState({ permissions: own?.permissions ?? [], loaded: true });
}

/** `can(permission)` for the signed-in member, and whether the permissions have arrived. */
export function usePayrollPermissions(orgId: string, userId: string | null, isAdmin: boolean) {
  const state = useStoreValue(permissionStore, (current) => current);
  const key = `${orgId}|${String(userId)}`;
  useEffect(() => {
    if (permissionStore.getState().key !== key) void loadPayrollPermissions(orgId, userId);
  }, [key, orgId, userId]);
  const granted = state.key === key ? state.permissions : [];
  return {
    loaded: isAdmin || (state.key === key && state.loaded),
    can: (permission: string) => holds(granted, isAdmin, permission),
  };
}
