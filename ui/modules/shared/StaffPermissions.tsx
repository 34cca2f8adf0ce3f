import { Pencil, Search } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import {
  matchingPreset,
  permissionCount,
  permissionGroups,
  staffRoleLabel,
  type PermissionDef,
  type RolePreset,
  type StaffEntry,
} from './modulePermissions';
import { cellClass } from './formStyles';

export interface StaffPermissionsProps {
  /** "Manage who can access ... and what they can do". */
  description: string;
  /** "Edit HR Permissions". */
  editorTitle: string;
  /** "Remove All HR Access". */
  removeLabel: string;
  definitions: readonly PermissionDef[];
  presets: readonly RolePreset[];
  userId: string | null;
  load: () => Promise<StaffEntry[]>;
  save: (userId: string, permissions: string[]) => Promise<unknown>;
  remove: (userId: string) => Promise<unknown>;
  /** After a change, e.g. to refresh the signed-in member's own permissions. */
  onChanged?: () => void;
}

const cell = cellClass;

/** A module's "Staff & Permissions": the members, their role in the module and an editor. */
export function StaffPermissions(props: StaffPermissionsProps) {
  const { load, presets } = props;
  const [staff, setStaff] = useState<StaffEntry[]>([]);
  const [failure, setFailure] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const [editing, setEditing] = useState<StaffEntry | null>(null);

  const reload = useCallback(() => {
    load()
      .then((list) => {
        setStaff(list);
        setFailure(null);
      })
      .catch((error: unknown) => {
        console.error('[Staff] Failed to load staff:', error);
        setFailure('Failed to load staff');
      });
  }, [load]);
  useEffect(reload, [reload]);

  const needle = search.trim().toLowerCase();
  const shown = staff.filter((entry) =>
    [entry.display_name, entry.username, staffRoleLabel(entry, presets)].some((text) =>
      text.toLowerCase().includes(needle),
    ),
  );

  return (
    <section className="flex flex-col gap-3 rounded-md border p-4">
      <div>
        <h3 className="font-semibold">Staff & Permissions</h3>
        <p className="text-sm text-muted-foreground">{props.description}</p>
      </div>
      <label className="flex items-center gap-2 rounded-md border px-2 py-1.5">
        <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
        <input
          className="flex-1 bg-transparent text-sm outline-none"
          placeholder="Search staff..."
          aria-label="Search staff"
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
      </label>
      {failure !== null && <p className="text-sm text-red-600">{failure}</p>}
      {shown.length === 0 ? (
        <p className="p-4 text-center text-sm text-muted-foreground">No team members found</p>
      ) : (
        <table className="w-full text-sm">
          <thead className="bg-muted/50 text-xs text-muted-foreground">
            <tr>
              {['Name', 'Role', 'Permissions', 'Edit'].map((heading) => (
                <th key={heading} className={cell}>
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {shown.map((entry) => (
              <tr key={entry.user_id} className="border-t">
                <td className={cell}>
                  <div className="font-medium">{entry.display_name}</div>
                  <div className="text-xs text-muted-foreground">{`@${entry.username}`}</div>
                </td>
                <td className={cell}>{staffRoleLabel(entry, presets)}</td>
                <td className={cell}>{permissionCount(entry.permissions.length)}</td>
                <td className={cell}>
                  <button
                    type="button"
                    className="inline-flex items-center gap-1 rounded-md border px-2 py-1 text-xs hover:bg-muted"
                    aria-label={`Edit ${entry.display_name}`}
                    onClick={() => {
                      setEditing(entry);
                    }}
                  >
                    <Pencil className="h-3 w-3" aria-hidden />
                    Edit
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {editing !== null && (
        <PermissionEditor
          {...props}
          entry={editing}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            reload();
            props.onChanged?.();
          }}
        />
      )}
    </section>
  );
}

interface EditorProps extends StaffPermissionsProps {
  entry: StaffEntry;
  onClose: () => void;
  onSaved: () => void;
}

function PermissionEditor({ entry, onClose, onSaved, ...props }: EditorProps) {
  const [chosen, setChosen] = useState<string[]>(entry.permissions);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const active = matchingPreset(props.presets, chosen);

  const act = async (work: () => Promise<unknown>, fallback: string) => {
    setBusy(true);
    setFailure(null);
    try {
      await work();
      onSaved();
    } catch (error) {
      console.error('[Staff] Change failed:', error);
      setFailure(error instanceof Error && error.message !== '' ? error.message : fallback);
    } finally {
      setBusy(false);
    }
  };

  const toggle = (key: string) => {
    setChosen((current) =>
      current.includes(key) ? current.filter((one) => one !== key) : [...current, key],
    );
  };

  return (
    <DialogFrame title={props.editorTitle} onClose={onClose}>
      <p className="text-sm">
        <span className="font-medium">{entry.display_name}</span>
        <span className="text-muted-foreground">{` @${entry.username}`}</span>
      </p>
      <div className="flex flex-wrap gap-2">
        {props.presets.map((preset) => (
          <button
            key={preset.key}
            type="button"
            aria-pressed={active?.key === preset.key}
            className={`rounded-md border px-2 py-1 text-sm ${
              active?.key === preset.key
                ? 'border-primary bg-primary/10 font-medium'
                : 'hover:bg-muted'
            }`}
            onClick={() => {
              setChosen([...preset.permissions]);
            }}
          >
            {preset.label}
          </button>
        ))}
      </div>
      {active !== undefined && (
        <p className="text-xs text-muted-foreground">{active.description}</p>
      )}
      <div className="flex max-h-72 flex-col gap-3 overflow-auto">
        {permissionGroups(props.definitions).map(([group, defs]) => (
          <fieldset key={group} className="flex flex-col gap-1">
            <legend className="text-xs font-semibold uppercase text-muted-foreground">
              {group}
            </legend>
            {defs.map((def) => (
              <label key={def.key} className="flex items-center gap-2 text-sm">
                <input
                  type="checkbox"
                  checked={chosen.includes(def.key)}
                  onChange={() => {
                    toggle(def.key);
                  }}
                />
                {def.label}
              </label>
            ))}
          </fieldset>
        ))}
      </div>
      {failure !== null && (
        <p role="alert" className="text-sm text-red-600">
          {failure}
        </p>
      )}
      <div className="flex flex-wrap justify-between gap-2">
        {entry.user_id !== props.userId && entry.permissions.length > 0 ? (
          <button
            type="button"
            disabled={busy}
            className="rounded-md border border-red-300 px-3 py-1.5 text-sm text-red-600 hover:bg-red-50 dark:hover:bg-red-950"
            onClick={() => void act(() => props.remove(entry.user_id), 'Failed to remove access')}
          >
            {props.removeLabel}
          </button>
        ) : (
          <span />
        )}
        <div className="flex gap-2">
          <button type="button" className="rounded-md border px-3 py-1.5 text-sm" onClick={onClose}>
            Cancel
          </button>
          <button
            type="button"
            disabled={busy}
            className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50"
            onClick={() =>
              void act(() => props.save(entry.user_id, chosen), 'Failed to save permissions')
            }
          >
            Save
          </button>
        </div>
      </div>
    </DialogFrame>
  );
}
