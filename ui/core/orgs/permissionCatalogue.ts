import type { Permission, PermissionGroup } from '../api/types';

export const permissionKey = (permission: Pick<Permission, 'module' | 'permission'>) =>
  `${permission.module}.${permission.permission}`;

export interface ShownGroup {
  group: PermissionGroup;
  /** The permissions listed under the filter (all of them with no filter). */
  shown: Permission[];
}

/**
 * The catalogue under a filter: a group stays when its module or any permission's label or key
 * contains the text; while a text is typed only its matching permissions are listed.
 */
export function filterCatalogue(catalogue: readonly PermissionGroup[], text: string): ShownGroup[] {
  const term = text.trim().toLowerCase();
  if (term === '') return catalogue.map((group) => ({ group, shown: group.permissions }));
  const result: ShownGroup[] = [];
  for (const group of catalogue) {
    const shown = group.permissions.filter(
      (permission) =>
        permission.label.toLowerCase().includes(term) ||
        permissionKey(permission).toLowerCase().includes(term),
    );
    if (group.module.toLowerCase().includes(term) || shown.length > 0) {
      result.push({ group, shown });
    }
  }
  return result;
}

/** Whether every permission of the module is ticked. */
export function allTicked(group: PermissionGroup, ticked: ReadonlySet<string>): boolean {
  return group.permissions.length > 0 && group.permissions.every((p) => ticked.has(p.id));
}

/** "Select all"/"Deselect all": acts on every permission of the module, listed or not. */
export function toggleGroup(group: PermissionGroup, ticked: ReadonlySet<string>): Set<string> {
  const next = new Set(ticked);
  const untick = allTicked(group, ticked);
  for (const permission of group.permissions) {
    if (untick) next.delete(permission.id);
    else next.add(permission.id);
  }
  return next;
}

/** Role permission answers come as entries with `id` or as bare ids. */
export function permissionIds(entries: readonly unknown[]): string[] {
  const ids: string[] = [];
  for (const entry of entries) {
    if (typeof entry === 'string') ids.push(entry);
    else if (typeof entry === 'object' && entry !== null && 'id' in entry) {
      const { id } = entry;
      if (typeof id === 'string') ids.push(id);
    }
  }
  return ids;
}
