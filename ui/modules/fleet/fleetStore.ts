import { useEffect } from 'react';
import { FLEET_INSURANCE_EVENT } from '../../core/realtime/dispatcher';
import { createStore, useStoreValue } from '../../core/store/createStore';
import { holds } from '../shared/modulePermissions';
import { fleetApi } from './api';
import { mergeInsuranceEvent } from './insuranceRules';
import type { Driver, Vehicle } from './types';

// The fleet module's shared state for the active organisation: the signed-in member's
// permissions, the vehicles and the drivers, loaded together once per organisation. Insurance
// updates pushed by the service are merged into the vehicles as they arrive.

export interface FleetState {
  /** Whose state this is: organisation id + "|" + user id. */
  key: string | null;
  orgId: string | null;
  loading: boolean;
  loaded: boolean;
  vehicles: Vehicle[];
  drivers: Driver[];
  permissions: string[];
}

export const fleetStore = createStore<FleetState>(() => ({
  key: null,
  orgId: null,
  loading: false,
  loaded: false,
  vehicles: [],
  drivers: [],
  permissions: [],
}));

/** If the store is neither loaded nor loading this long after the module opened, load again. */
export const RELOAD_CHECK_MS = 2000;

const logged =
  <T>(what: string, fallback: T) =>
  (error: unknown): T => {
    console.error(`[Fleet] Failed to load ${what}:`, error);
    return fallback;
  };

export async function loadFleet(orgId: string, userId: string | null): Promise<void> {
  const key = `${orgId}|${String(userId)}`;
  fleetStore.setState({ key, orgId, loading: true, loaded: false });
  const [staff, vehicles, drivers] = await Promise.all([
    fleetApi.listStaff(orgId).catch(logged('permissions', [])),
    fleetApi.listVehicles(orgId).catch(logged('vehicles', [])),
    fleetApi.listDrivers(orgId).catch(logged('drivers', [])),
  ]);
  if (fleetStore.getState().key !== key) return;
  const own = staff.find((entry) => entry.user_id === userId);
  fleetStore.setState({
    loading: false,
    loaded: true,
    vehicles,
    drivers,
    permissions: own?.permissions ?? [],
  });
}

/** Reloads the vehicles; a failure keeps what is shown. */
export async function refreshVehicles(orgId: string): Promise<void> {
  try {
    const vehicles = await fleetApi.listVehicles(orgId);
    if (fleetStore.getState().orgId === orgId) fleetStore.setState({ vehicles });
  } catch (error) {
    console.error('[Fleet] Failed to reload vehicles:', error);
  }
}

export async function refreshDrivers(orgId: string): Promise<void> {
  try {
    const drivers = await fleetApi.listDrivers(orgId);
    if (fleetStore.getState().orgId === orgId) fleetStore.setState({ drivers });
  } catch (error) {
    console.error('[Fleet] Failed to reload drivers:', error);
  }
}

/** Puts one fetched vehicle in place of the listed one. */
export function replaceVehicle(vehicle: Vehicle): void {
  const { vehicles } = fleetStore.getState();
  fleetStore.setState({
    vehicles: vehicles.map((one) => (one.id === vehicle.id ? vehicle : one)),
  });
}

/** Calls `listener` with each insurance update the window receives. */
export function onInsuranceUpdate(listener: (event: Record<string, unknown>) => void) {
  const handle = (event: Event) => {
    const detail = (event as CustomEvent<unknown>).detail;
    if (typeof detail === 'object' && detail !== null) listener(detail as Record<string, unknown>);
  };
  window.addEventListener(FLEET_INSURANCE_EVENT, handle);
  return () => {
    window.removeEventListener(FLEET_INSURANCE_EVENT, handle);
  };
}

/** The module state for the organisation: loads it, retries a stalled load, applies updates. */
export function useFleet(orgId: string, userId: string | null, isAdmin: boolean) {
  const state = useStoreValue(fleetStore, (current) => current);
  const key = `${orgId}|${String(userId)}`;
  useEffect(() => {
    if (fleetStore.getState().key !== key) void loadFleet(orgId, userId);
    const retry = window.setTimeout(() => {
      const now = fleetStore.getState();
      if (now.key !== key || (!now.loaded && !now.loading)) void loadFleet(orgId, userId);
    }, RELOAD_CHECK_MS);
    const stop = onInsuranceUpdate((event) => {
      const current = fleetStore.getState();
      if (current.key === key) {
        fleetStore.setState({ vehicles: mergeInsuranceEvent(current.vehicles, event) });
      }
    });
    return () => {
      window.clearTimeout(retry);
      stop();
    };
  }, [key, orgId, userId]);
  const current = state.key === key;
  return {
    loading: !current || !state.loaded,
    vehicles: current ? state.vehicles : [],
    drivers: current ? state.drivers : [],
    can: (permission: string) => holds(current ? state.permissions : [], isAdmin, permission),
  };
}

export type Fleet = ReturnType<typeof useFleet>;

/** What each tab of the module is given. */
export interface FleetTabProps {
  orgId: string;
  userId: string | null;
  fleet: Fleet;
}
