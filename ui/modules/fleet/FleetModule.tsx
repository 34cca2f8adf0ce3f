import { useEffect, useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { ModuleFrame } from '../shared/ModuleFrame';
import type { ModuleContext } from '../shared/moduleContext';
import { AssignmentsTab } from './AssignmentsTab';
import { DriversTab } from './DriversTab';
import { FleetDashboard } from './FleetDashboard';
import { FleetSettings } from './FleetSettings';
import { FLEET_TAB_KEY, permittedTabs, startingTab, type FleetTab } from './fleetTabs';
import { useFleet } from './fleetStore';
import { MaintenanceTab } from './MaintenanceTab';
import { NoAccess } from '../shared/NoAccess';
import { TrackingTab } from './TrackingTab';
import { TruckLoader } from './TruckLoader';
import { VehiclesTab } from './VehiclesTab';

/** How long a tab change shows the loading truck. */
const SWITCH_MS = 350;

/** Fleet Manager: vehicles and their insurance, drivers, assignments, maintenance, tracking. */
export function FleetModule() {
  return (
    <ModuleFrame moduleName="Fleet Manager">
      {(context) => <FleetScreen key={context.org.id} context={context} />}
    </ModuleFrame>
  );
}

const countBadge = (count: number) =>
  count > 0 ? (
    <span className="ml-1.5 rounded-full bg-muted px-1.5 text-xs text-muted-foreground">
      {count}
    </span>
  ) : undefined;

function FleetScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const fleet = useFleet(org.id, userId, isAdmin);
  const [chosen, setChosen] = useState<FleetTab | null>(null);
  const [switching, setSwitching] = useState(false);
  useEffect(() => {
    if (!switching) return;
    const timer = window.setTimeout(() => {
      setSwitching(false);
    }, SWITCH_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [switching]);

  const tabs = permittedTabs(fleet.can);
  const tab =
    chosen !== null && tabs.some((one) => one.key === chosen) ? chosen : startingTab(fleet.can);
  const select = (next: FleetTab) => {
    sessionStorage.setItem(FLEET_TAB_KEY, next);
    if (next !== tab) setSwitching(true);
    setChosen(next);
  };
  const entries = tabs.map((entry) => ({
    key: entry.key,
    label: entry.label,
    badge:
      entry.key === 'vehicles'
        ? countBadge(fleet.vehicles.length)
        : entry.key === 'drivers'
          ? countBadge(fleet.drivers.length)
          : undefined,
  }));
  const props = { orgId: org.id, userId, fleet };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header>
        <h1 className="text-xl font-semibold">Fleet Manager</h1>
        <p className="text-sm text-muted-foreground">{org.name}</p>
      </header>
      {fleet.loading ? (
        <TruckLoader />
      ) : tab === null ? (
        <NoAccess text="You don't have permission to access Fleet Manager. Contact your organization admin to request access." />
      ) : (
        <>
          <TabBar tabs={entries} active={tab} onSelect={select} label="Fleet Manager" />
          {switching ? (
            <TruckLoader />
          ) : (
            <div className="flex min-h-0 flex-1 flex-col overflow-auto">
              {tab === 'dashboard' && <FleetDashboard {...props} />}
              {tab === 'vehicles' && <VehiclesTab {...props} />}
              {tab === 'drivers' && <DriversTab {...props} />}
              {tab === 'assignments' && <AssignmentsTab {...props} />}
              {tab === 'maintenance' && <MaintenanceTab {...props} />}
              {tab === 'tracking' && <TrackingTab {...props} />}
              {tab === 'settings' && <FleetSettings {...props} />}
            </div>
          )}
        </>
      )}
    </div>
  );
}

export default FleetModule;
