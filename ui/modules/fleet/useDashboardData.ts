import { useCallback, useEffect, useState } from 'react';
import { fleetApi } from './api';
import { onInsuranceUpdate } from './fleetStore';
import { mergeInsuranceEvent } from './insuranceRules';
import type { Assignment, Driver, MaintenanceJob, Vehicle } from './types';

/** The dashboard reloads itself quietly this often. */
export const DASHBOARD_RELOAD_MS = 60_000;

interface DashboardData {
  vehicles: Vehicle[];
  drivers: Driver[];
  assignments: Assignment[];
  maintenance: MaintenanceJob[];
}

const EMPTY: DashboardData = { vehicles: [], drivers: [], assignments: [], maintenance: [] };

/**
 * Vehicles, drivers, assignments and maintenance loaded together, again every minute without a
 * loading state, with insurance updates applied to the vehicles as they arrive. `updatedAt` is
 * the moment of the last reload or update.
 */
export function useDashboardData(orgId: string) {
  const [data, setData] = useState<DashboardData | null>(null);
  const [updatedAt, setUpdatedAt] = useState<Date | null>(null);

  const load = useCallback(() => {
    Promise.all([
      fleetApi.listVehicles(orgId),
      fleetApi.listDrivers(orgId),
      fleetApi.listAssignments(orgId),
      fleetApi.listMaintenance(orgId),
    ])
      .then(([vehicles, drivers, assignments, maintenance]) => {
        setData({ vehicles, drivers, assignments, maintenance });
        setUpdatedAt(new Date());
      })
      .catch((error: unknown) => {
        console.error('[Fleet] Failed to load the dashboard:', error);
        setData((previous) => previous ?? EMPTY);
      });
  }, [orgId]);

  useEffect(() => {
    load();
    const timer = window.setInterval(load, DASHBOARD_RELOAD_MS);
    const stop = onInsuranceUpdate((event) => {
      setData((previous) =>
        previous === null
          ? previous
          : { ...previous, vehicles: mergeInsuranceEvent(previous.vehicles, event) },
      );
      setUpdatedAt(new Date());
    });
    return () => {
      window.clearInterval(timer);
      stop();
    };
  }, [load]);

  return { data, updatedAt };
}
