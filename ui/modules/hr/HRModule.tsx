import { useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { ModuleFrame } from '../shared/ModuleFrame';
import type { ModuleContext } from '../shared/moduleContext';
import { AttendanceTab } from './AttendanceTab';
import { DepartmentsTab } from './DepartmentsTab';
import { EmployeesTab } from './EmployeesTab';
import { HrDashboard } from './HrDashboard';
import { HrSettings } from './HrSettings';
import { useHr } from './hrStore';
import { LeaveTab } from './LeaveTab';
import { HR_TAB_KEY, HR_TABS, savedHrTab, tabAllowed, type HrTab } from './hrTabs';

/** HR management: the register, departments, attendance, leave and who may do what. */
export function HRModule() {
  return (
    <ModuleFrame moduleName="HR Management">
      {(context) => <HrScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

function HrScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const hr = useHr(org.id, userId, isAdmin);
  const [tab, setTabState] = useState<HrTab>(savedHrTab);
  const setTab = (next: HrTab) => {
    sessionStorage.setItem(HR_TAB_KEY, next);
    setTabState(next);
  };
  // Every tab is listed; a tab's content is drawn only with its read permission.
  const allowed = (key: HrTab) => tabAllowed(key, hr.can);
  const props = { orgId: org.id, userId, hr };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">HR Management</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      <div
        className={hr.loading ? 'pointer-events-none opacity-50' : ''}
        aria-disabled={hr.loading}
      >
        <TabBar tabs={HR_TABS} active={tab} onSelect={setTab} label="HR" />
      </div>
      {hr.loading ? (
        <p className="text-sm text-muted-foreground">Loading HR module...</p>
      ) : (
        <div className="flex min-h-0 flex-1 flex-col overflow-auto">
          {tab === 'dashboard' && <HrDashboard {...props} />}
          {allowed(tab) && tab === 'employees' && <EmployeesTab {...props} />}
          {allowed(tab) && tab === 'departments' && <DepartmentsTab {...props} />}
          {allowed(tab) && tab === 'attendance' && <AttendanceTab {...props} />}
          {allowed(tab) && tab === 'leave' && <LeaveTab {...props} />}
          {tab === 'settings' && <HrSettings {...props} />}
        </div>
      )}
    </div>
  );
}

export default HRModule;
