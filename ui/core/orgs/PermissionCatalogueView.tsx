import { Search } from 'lucide-react';
import { useState } from 'react';
import type { PermissionGroup } from '../api/types';
import { allTicked, filterCatalogue, permissionKey, toggleGroup } from './permissionCatalogue';

interface Props {
  catalogue: readonly PermissionGroup[];
  ticked: ReadonlySet<string>;
  onChange?: (ticked: Set<string>) => void;
  /** Read-only: every box disabled and the group switch greyed out. */
  readOnly?: boolean;
}

/** The permission catalogue with its filter, one group per module. */
export function PermissionCatalogueView({ catalogue, ticked, onChange, readOnly = false }: Props) {
  const [filter, setFilter] = useState('');
  const groups = filterCatalogue(catalogue, filter);

  const toggleOne = (id: string) => {
    const next = new Set(ticked);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onChange?.(next);
  };

  return (
    <div className="flex flex-col gap-3">
      <label className="relative block">
        <Search className="absolute left-2 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
        <input
          className="w-full rounded-md border bg-background py-2 pl-8 pr-2 text-sm"
          placeholder="Search permissions..."
          value={filter}
          onChange={(event) => {
            setFilter(event.target.value);
          }}
        />
      </label>
      {groups.map(({ group, shown }) => {
        const all = allTicked(group, ticked);
        return (
          <section key={group.module} className="rounded-lg border" aria-label={group.module}>
            <header className="flex items-center justify-between border-b px-3 py-2">
              <div>
                <div className="font-medium capitalize">{group.module}</div>
                <div className="text-xs text-muted-foreground">
                  {group.source_type === 'app' ? 'Marketplace App' : 'Core Module'}
                  {' · '}
                  {shown.length} permissions
                </div>
              </div>
              <button
                type="button"
                disabled={readOnly}
                className="text-xs text-primary disabled:text-muted-foreground"
                onClick={() => onChange?.(toggleGroup(group, ticked))}
              >
                {all ? (readOnly ? 'All selected' : 'Deselect all') : 'Select all'}
              </button>
            </header>
            <ul className="divide-y">
              {shown.map((permission) => (
                <li key={permission.id}>
                  <label className="flex cursor-pointer items-center gap-3 px-3 py-2 text-sm">
                    <input
                      type="checkbox"
                      disabled={readOnly}
                      checked={ticked.has(permission.id)}
                      onChange={() => {
                        toggleOne(permission.id);
                      }}
                    />
                    <span className="flex-1">{permission.label}</span>
                    <code className="text-xs text-muted-foreground">
                      {permissionKey(permission)}
                    </code>
                  </label>
                </li>
              ))}
            </ul>
          </section>
        );
      })}
    </div>
  );
}
