import { useEffect } from 'react';
import { createStore, useStoreValue } from '../../core/store/createStore';
import { holds } from '../shared/modulePermissions';
import { hrApi } from './api';
import type { Department, Employee } from './types';

// The HR module's shared state for the active organisation: the register, the departments and the
// signed-in member's permissions, loaded once per organisation and again after employee edits.

export interface HrState {
  /** Whose state this is: organisation id + "|" + user id. */
  key: string | null;
  orgId: string | null;
  loading: boolean;
  employees: Employee[];
  departments: Department[];
  permissions: string[];
}

export const hrStore = createStore<HrState>(() => ({
  key: null,
  orgId: null,
  loading: false,
  employees: [],
  departments: [],
  permissions: [],
}));

const emptyOnFailure =
  <T>(what: string, fallback: T) =>
  (error: unknown): T => {
    console.error(`[HR] Failed to load ${what}:`, error);
    return fallback;
  };

/** Syncs the members into the register, then loads the register, departments and own permissions. */
export async function loadHr(orgId: string, userId: string | null): Promise<void> {
  const key = `${orgId}|${String(userId)}`;
  hrStore.setState({ key, orgId, loading: true });
  await hrApi.syncMembers(orgId).catch(emptyOnFailure('members', undefined));
  const [employees, departments, staff] = await Promise.all([
    hrApi.listEmployees(orgId).catch(emptyOnFailure('employees', [])),
    hrApi.listDepartments(orgId).catch(emptyOnFailure('departments', [])),
    hrApi.listStaff(orgId).catch(emptyOnFailure('staff', [])),
  ]);
  if (hrStore.getState().key !== key) return;
  const own = staff.find((entry) => entry.user_id === userId);
  hrStore.setState({ loading: false, employees, departments, permissions: own?.permissions ?? [] });
}

/** Reloads the register and departments after an edit. */
export async function refreshRegister(orgId: string): Promise<void> {
  const [employees, departments] = await Promise.all([
    hrApi.listEmployees(orgId).catch(emptyOnFailure('employees', hrStore.getState().employees)),
    hrApi
      .listDepartments(orgId)
      .catch(emptyOnFailure('departments', hrStore.getState().departments)),
  ]);
  if (hrStore.getState().orgId === orgId) hrStore.setState({ employees, departments });
}

/** The module state for the organisation, loading it when the organisation changes. */
export function useHr(orgId: string, userId: string | null, isAdmin: boolean) {
  const state = useStoreValue(hrStore, (current) => current);
  const key = `${orgId}|${String(userId)}`;
  useEffect(() => {
    if (hrStore.getState().key !== key) void loadHr(orgId, userId);
  }, [key, orgId, userId]);
  const current = state.key === key;
  return {
    loading: !current || state.loading,
    employees: current ? state.employees : [],
    departments: current ? state.departments : [],
    can: (key: string) => holds(current ? state.permissions : [], isAdmin, key),
  };
}

export type Hr = ReturnType<typeof useHr>;

export const fullName = (person: { first_name: string; last_name: string }): string =>
  `${person.first_name} ${person.last_name}`.trim();

/** "Full Time" from "full_time". */
export const optionLabel = (value: string | null | undefined): string =>
  (value ?? '')
    .split('_')
    .filter(Boolean)
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');

/** Register entries matching a text by name, number, e-mail or phone (and position when asked). */
export function findEmployees(
  employees: readonly Employee[],
  text: string,
  options: { limit?: number; position?: boolean } = {},
) {
  const needle = text.trim().toLowerCase();
  return employees
    .filter((one) =>
      [
        fullName(one),
        one.employee_number,
        one.email,
        one.phone,
        options.position === true ? one.position_title : null,
      ].some((value) => value?.toLowerCase().includes(needle) === true),
    )
    .slice(0, options.limit ?? 50)
    .map((one) => ({ value: one.id, label: fullName(one), sublabel: one.employee_number }));
}
