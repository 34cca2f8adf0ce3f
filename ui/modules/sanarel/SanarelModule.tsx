import { NoAccess } from '../shared/NoAccess';
import { useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { ModuleFrame } from '../shared/ModuleFrame';
import type { ModuleContext } from '../shared/moduleContext';
import { CustomersTab } from './customers/CustomersTab';
import { DashboardTab } from './dashboard/DashboardTab';
import { FacilitiesTab } from './facilities/FacilitiesTab';
import { FaultsTab } from './faults/FaultsTab';
import { InstallationsTab } from './installations/InstallationsTab';
import { MachinesTab } from './machines/MachinesTab';
import { MapTab } from './map/MapTab';
import {
  SANAREL_TAB_KEY,
  chosenTab,
  permittedTabs,
  useSanarelPermissions,
  type SanarelTab,
} from './sanarelTabs';
import { SettingsTab } from './settings/SettingsTab';
import { KanbanTab } from './tasks/KanbanTab';
import { TasksTab } from './tasks/TasksTab';

/** Field service of medical equipment: facilities, machines, installations, faults and tasks. */
export function SanarelModule() {
  return (
    <ModuleFrame moduleName="Sanarel">
      {(context) => <SanarelScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

function SanarelScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const permissions = useSanarelPermissions(org.id, userId, isAdmin);
  const [saved, setSaved] = useState<string | null>(() => sessionStorage.getItem(SANAREL_TAB_KEY));
  if (permissions.loading) {
    return <p className="p-4 text-sm text-muted-foreground">Loading Sanarel...</p>;
  }
  const tabs = permittedTabs(permissions.can);
  const tab = chosenTab(saved, tabs);
  if (tab === null)
    return (
      <NoAccess text="You don't have permission to access Sanarel. Contact your organization admin to request access." />
    );
  const select = (next: SanarelTab) => {
    sessionStorage.setItem(SANAREL_TAB_KEY, next);
    setSaved(next);
  };
  const orgId = org.id;
  const can = permissions.can;

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">Sanarel</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      <TabBar tabs={tabs} active={tab} onSelect={select} label="Sanarel" />
      <div className="flex min-h-0 flex-1 flex-col overflow-auto">
        {tab === 'kanban' && <KanbanTab orgId={orgId} />}
        {tab === 'dashboard' && <DashboardTab orgId={orgId} />}
        {tab === 'machines' && (
          <MachinesTab orgId={orgId} canWrite={can('sanarel.machines.write')} />
        )}
        {tab === 'facilities' && (
          <FacilitiesTab orgId={orgId} canWrite={can('sanarel.facilities.write')} />
        )}
        {tab === 'installations' && (
          <InstallationsTab orgId={orgId} canWrite={can('sanarel.installations.write')} />
        )}
        {tab === 'customers' && (
          <CustomersTab orgId={orgId} canWrite={can('sanarel.customers.write')} />
        )}
        {tab === 'faults' && <FaultsTab orgId={orgId} canWrite={can('sanarel.faults.write')} />}
        {tab === 'tasks' && <TasksTab orgId={orgId} />}
        {tab === 'map' && (
          <MapTab orgId={orgId} canSeeInstallations={can('sanarel.installations.read')} />
        )}
        {tab === 'settings' && (
          <SettingsTab orgId={orgId} canEditCustomers={can('sanarel.customers.write')} />
        )}
      </div>
    </div>
  );
}

export default SanarelModule;
