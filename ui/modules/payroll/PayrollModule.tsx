import { useEffect, useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { ModuleFrame } from '../shared/ModuleFrame';
import type { ModuleContext } from '../shared/moduleContext';
import { LoansOvertimeTab } from './LoansOvertimeTab';
import { PayrollDashboard } from './PayrollDashboard';
import { PayrollSettings } from './PayrollSettings';
import {
  PAYROLL_TAB_KEY,
  shownTab,
  usePayrollPermissions,
  visibleTabs,
  type PayrollTab,
} from './payrollTabs';
import { PayslipsTab } from './PayslipsTab';
import { RunsTab } from './RunsTab';
import { StructuresTab } from './StructuresTab';

/** Payroll: salary structures, runs and payslips, loans and overtime, and who may do what. */
export function PayrollModule() {
  return (
    <ModuleFrame moduleName="Payroll">
      {(context) => <PayrollScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

const BAR_HEIGHTS = [24, 36, 48, 36, 24];

/** Shown for a moment while a newly chosen tab comes up. */
function TabLoading() {
  return (
    <div role="status" className="flex flex-col items-center justify-center gap-3 p-10">
      <div className="flex items-end gap-1" aria-hidden>
        {BAR_HEIGHTS.map((height, index) => (
          <span
            key={index}
            className="w-2 animate-pulse rounded bg-primary"
            style={{ height, animationDelay: `${String(index * 120)}ms` }}
          />
        ))}
      </div>
      <p className="text-sm text-muted-foreground">
        Loading
        {[0, 1, 2].map((dot) => (
          <span
            key={dot}
            className="animate-pulse"
            style={{ animationDelay: `${String(dot * 200)}ms` }}
          >
            .
          </span>
        ))}
      </p>
    </div>
  );
}

function PayrollScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const permissions = usePayrollPermissions(org.id, userId, isAdmin);
  const [stored, setStored] = useState(() => sessionStorage.getItem(PAYROLL_TAB_KEY));
  const [switching, setSwitching] = useState(false);
  useEffect(() => {
    if (!switching) return;
    const timer = window.setTimeout(() => {
      setSwitching(false);
    }, 250);
    return () => {
      window.clearTimeout(timer);
    };
  }, [switching, stored]);

  const tabs = visibleTabs(permissions.can);
  // Until the permissions arrive only the dashboard is sure to be allowed.
  const tab: PayrollTab = permissions.loaded ? shownTab(stored, permissions.can) : 'dashboard';
  const select = (next: PayrollTab) => {
    sessionStorage.setItem(PAYROLL_TAB_KEY, next);
    setStored(next);
    setSwitching(true);
  };
  const props = { orgId: org.id, can: permissions.can };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">Payroll</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      <TabBar tabs={tabs} active={tab} onSelect={select} label="Payroll" />
      <div className="flex min-h-0 flex-1 flex-col overflow-auto">
        {switching ? (
          <TabLoading />
        ) : (
          <>
            {tab === 'dashboard' && <PayrollDashboard {...props} />}
            {tab === 'structures' && <StructuresTab {...props} />}
            {tab === 'runs' && <RunsTab {...props} />}
            {tab === 'payslips' && <PayslipsTab {...props} />}
            {tab === 'loans' && <LoansOvertimeTab {...props} />}
            {tab === 'settings' && <PayrollSettings {...props} userId={userId} />}
          </>
        )}
      </div>
    </div>
  );
}

export default PayrollModule;
