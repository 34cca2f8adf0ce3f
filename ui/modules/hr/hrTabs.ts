// The HR module's tabs: every one is listed; the content of some needs a read permission.

export type HrTab = 'dashboard' | 'employees' | 'departments' | 'attendance' | 'leave' | 'settings';

export const HR_TABS: readonly { key: HrTab; label: string; needs?: string }[] = [
  { key: 'dashboard', label: 'Dashboard' },
  { key: 'employees', label: 'Employees', needs: 'hr.employees.read' },
  { key: 'departments', label: 'Departments', needs: 'hr.departments.read' },
  { key: 'attendance', label: 'Attendance', needs: 'hr.attendance.read' },
  { key: 'leave', label: 'Leave', needs: 'hr.leave.read' },
  { key: 'settings', label: 'Settings' },
];

export const HR_TAB_KEY = 'hr_active_tab';

/** The tab remembered for this window, else the dashboard. */
export function savedHrTab(): HrTab {
  const saved = sessionStorage.getItem(HR_TAB_KEY);
  return HR_TABS.find((tab) => tab.key === saved)?.key ?? 'dashboard';
}

/** Whether a tab's content may be drawn for a member holding what `can` says. */
export function tabAllowed(key: HrTab, can: (permission: string) => boolean): boolean {
  const needs = HR_TABS.find((entry) => entry.key === key)?.needs;
  return needs === undefined || can(needs);
}
