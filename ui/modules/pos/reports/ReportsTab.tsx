import { useState } from 'react';
import { TabBar } from '../../../core/components/TabBar';
import type { PosScreenProps } from '../screen';
import { Dashboard } from './Dashboard';
import { Reports } from './Reports';

/** The sales dashboard and the six reports. */
export function ReportsTab(props: PosScreenProps) {
  const [section, setSection] = useState<'dashboard' | 'reports'>('dashboard');
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <TabBar
        tabs={[
          { key: 'dashboard' as const, label: 'Dashboard' },
          { key: 'reports' as const, label: 'Reports' },
        ]}
        active={section}
        onSelect={setSection}
        label="Reports"
        variant="pill"
      />
      {section === 'dashboard' ? <Dashboard {...props} /> : <Reports {...props} />}
    </div>
  );
}
