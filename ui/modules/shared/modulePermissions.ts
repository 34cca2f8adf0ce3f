// Who may do what in a business module that keeps its own staff list (HR, payroll): each member's
// entry holds the module's permission keys; an organisation admin holds every one of them.

export interface PermissionDef {
  key: string;
  label: string;
  group: string;
}

export interface RolePreset {
  key: string;
  label: string;
  description: string;
  permissions: readonly string[];
}

/** A member's entry in a module's staff list; `role` is the module's role field. */
export interface StaffEntry {
  user_id: string;
  display_name: string;
  username: string;
  role: string | null;
  is_custom: boolean;
  permissions: string[];
}

/** Whether a member holds a permission: admins hold all, others what their entry lists. */
export function holds(granted: readonly string[], isAdmin: boolean, key: string): boolean {
  return isAdmin || granted.includes(key);
}

/** The preset whose permissions are exactly the given set. */
export function matchingPreset(
  presets: readonly RolePreset[],
  permissions: readonly string[],
): RolePreset | undefined {
  const given = new Set(permissions);
  return presets.find(
    (preset) =>
      preset.permissions.length === given.size && preset.permissions.every((key) => given.has(key)),
  );
}

/** "No Access", "Custom" or the preset's label, as the staff list shows a member. */
export function staffRoleLabel(entry: StaffEntry, presets: readonly RolePreset[]): string {
  if (entry.permissions.length === 0 && !entry.role) return 'No Access';
  if (entry.is_custom) return 'Custom';
  const preset = presets.find((one) => one.key === entry.role);
  return preset?.label ?? matchingPreset(presets, entry.permissions)?.label ?? 'Custom';
}

/** "3 permissions", "1 permission", or "-" for none. */
export function permissionCount(count: number): string {
  return count === 0 ? '-' : `${String(count)} permission${count === 1 ? '' : 's'}`;
}

/** The permissions by group, groups in the order they first appear. */
export function permissionGroups(defs: readonly PermissionDef[]): [string, PermissionDef[]][] {
  const groups = new Map<string, PermissionDef[]>();
  for (const def of defs) groups.set(def.group, [...(groups.get(def.group) ?? []), def]);
  return [...groups.entries()];
}

const listOf = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

/** The entries of a `{ staff }` answer, the module's role field ("hr_role") read as `role`. */
export function staffOf(answer: unknown, roleField: string): StaffEntry[] {
  const entries = (answer as { staff?: unknown } | undefined)?.staff;
  return listOf<Record<string, unknown>>(entries).map((entry) => {
    const role = entry[roleField];
    return {
      user_id: String(entry.user_id),
      display_name: typeof entry.display_name === 'string' ? entry.display_name : '',
      username: typeof entry.username === 'string' ? entry.username : '',
      role: typeof role === 'string' ? role : null,
      is_custom: entry.is_custom === true,
      permissions: listOf<string>(entry.permissions),
    };
  });
}
