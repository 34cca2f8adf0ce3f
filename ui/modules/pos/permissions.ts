import { useEffect, useState } from 'react';
import { posApi } from './api';
import type { PosRole, StaffMember } from './types';

// Who may do what at the till: an organisation admin holds every permission; anyone else holds
// those of their own entry in the staff list. The list is asked for once per organisation and
// user for the life of the page, and screens mounting together share the one request.

export const PERMISSIONS: readonly { key: string; label: string; group: string }[] = [
  { key: 'pos.sales.read', label: 'View Sales', group: 'Sales' },
  { key: 'pos.sales.write', label: 'Create Sales', group: 'Sales' },
  { key: 'pos.sales.void', label: 'Void/Refund Sales', group: 'Sales' },
  { key: 'pos.products.read', label: 'View Products', group: 'Products' },
  { key: 'pos.products.write', label: 'Manage Products', group: 'Products' },
  { key: 'pos.inventory.read', label: 'View Inventory', group: 'Inventory' },
  { key: 'pos.inventory.write', label: 'Manage Inventory', group: 'Inventory' },
  { key: 'pos.inventory.transfer', label: 'Manage Transfers', group: 'Inventory' },
  { key: 'pos.reports.read', label: 'View Reports', group: 'Reports' },
  { key: 'pos.customers.read', label: 'View Customers', group: 'Customers' },
  { key: 'pos.customers.write', label: 'Manage Customers', group: 'Customers' },
  { key: 'pos.config.write', label: 'Manage Settings', group: 'Config' },
];
export const ALL_PERMISSIONS = PERMISSIONS.map((entry) => entry.key);

export const PRESETS: readonly { key: PosRole; label: string; permissions: readonly string[] }[] = [
  {
    key: 'cashier',
    label: 'Cashier',
    permissions: [
      'pos.sales.read',
      'pos.sales.write',
      'pos.products.read',
      'pos.inventory.read',
      'pos.customers.read',
    ],
  },
  {
    key: 'supervisor',
    label: 'Supervisor',
    permissions: [
      'pos.sales.read',
      'pos.sales.write',
      'pos.sales.void',
      'pos.products.read',
      'pos.products.write',
      'pos.inventory.read',
      'pos.inventory.transfer',
      'pos.reports.read',
      'pos.customers.read',
      'pos.customers.write',
    ],
  },
  {
    key: 'inventory_manager',
    label: 'Inventory Manager',
    permissions: [
      'pos.products.read',
      'pos.inventory.read',
      'pos.inventory.write',
      'pos.inventory.transfer',
      'pos.reports.read',
    ],
  },
  { key: 'admin', label: 'Admin', permissions: ALL_PERMISSIONS },
];

/** The preset whose permission set is exactly this one, if any. */
export function matchingPreset(permissions: readonly string[]): PosRole | null {
  const held = new Set(permissions);
  const found = PRESETS.find(
    (preset) =>
      preset.permissions.length === held.size && preset.permissions.every((key) => held.has(key)),
  );
  return found?.key ?? null;
}

export interface PosAccess {
  loading: boolean;
  permissions: ReadonlySet<string>;
  /** The member's own staff entry, when there is one. */
  entry: StaffMember | null;
}

const cache = new Map<string, Promise<StaffMember[]>>();

/** The staff list of an organisation, asked for once (a failed request is asked again later). */
export function staffList(orgId: string, refresh = false): Promise<StaffMember[]> {
  let pending = cache.get(orgId);
  if (pending === undefined || refresh) {
    pending = posApi.listStaff(orgId);
    cache.set(orgId, pending);
    pending.catch(() => cache.delete(orgId));
  }
  return pending;
}

/** Forgets cached staff lists (after permissions are saved, and between tests). */
export const forgetStaff = (orgId?: string) => {
  if (orgId === undefined) cache.clear();
  else cache.delete(orgId);
};

export function usePosAccess(orgId: string, userId: string | null, isAdmin: boolean): PosAccess {
  const [state, setState] = useState<PosAccess>({
    loading: true,
    permissions: new Set(),
    entry: null,
  });
  useEffect(() => {
    let alive = true;
    staffList(orgId)
      .then((staff) => {
        if (!alive) return;
        const entry = staff.find((member) => member.user_id === userId) ?? null;
        setState({
          loading: false,
          permissions: new Set(isAdmin ? ALL_PERMISSIONS : (entry?.permissions ?? [])),
          entry,
        });
      })
      .catch((error: unknown) => {
        console.error('[POS] Failed to load staff:', error);
        if (alive) {
          setState({
            loading: false,
            permissions: new Set(isAdmin ? ALL_PERMISSIONS : []),
            entry: null,
          });
        }
      });
    return () => {
      alive = false;
    };
  }, [orgId, userId, isAdmin]);
  return state;
}
