import { Search } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { posApi } from '../api';
import { PRESETS, forgetStaff, staffList } from '../permissions';
import type { Location, StaffMember } from '../types';
import { StaffEditor } from './StaffEditor';

function roleText(member: StaffMember): string {
  if (member.permissions.length === 0 && member.pos_role === undefined) return 'No Access';
  if (member.is_custom) return 'Custom';
  return PRESETS.find((preset) => preset.key === member.pos_role)?.label ?? 'Custom';
}

function locationsText(count: number): string {
  if (count === 0) return 'No location';
  return count === 1 ? '1 location' : `${String(count)} locations`;
}

/** "Staff & Permissions": who may use the point of sale, and where. */
export function StaffPermissions({ orgId, userId }: { orgId: string; userId: string | null }) {
  const [staff, setStaff] = useState<StaffMember[] | null>(null);
  const [locations, setLocations] = useState<Location[]>([]);
  const [query, setQuery] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [editing, setEditing] = useState<StaffMember | null>(null);

  const load = useCallback(
    (refresh: boolean) => {
      staffList(orgId, refresh)
        .then((list) => {
          setStaff(list);
          setError(null);
        })
        .catch(() => {
          setError('Failed to load staff');
        });
    },
    [orgId],
  );
  useEffect(() => {
    load(false);
    posApi
      .listLocations(orgId)
      .then(setLocations)
      .catch((reason: unknown) => {
        console.error('[POS] Failed to load locations:', reason);
      });
  }, [orgId, load]);

  const needle = query.trim().toLowerCase();
  const shown = (staff ?? []).filter(
    (member) =>
      needle === '' ||
      [member.display_name, member.username, roleText(member)].some((text) =>
        text.toLowerCase().includes(needle),
      ),
  );

  return (
    <section aria-label="Staff & Permissions" className="flex flex-col gap-3 rounded-lg border p-4">
      <div>
        <h2 className="font-semibold">Staff & Permissions</h2>
        <p className="text-sm text-muted-foreground">Manage POS access for team members</p>
      </div>
      <div className="relative max-w-sm">
        <Search
          className="pointer-events-none absolute left-3 top-2.5 h-4 w-4 text-muted-foreground"
          aria-hidden
        />
        <input
          type="search"
          aria-label="Search staff"
          placeholder="Search staff..."
          className="w-full rounded-md border bg-background py-2 pl-9 pr-3 text-sm"
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
          }}
        />
      </div>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      {staff !== null && shown.length === 0 ? (
        <p className="text-sm text-muted-foreground">No team members found</p>
      ) : (
        <table className="w-full text-sm">
          <thead className="text-left text-muted-foreground">
            <tr>
              <th className="py-1">Name</th>
              <th>Role</th>
              <th>Locations</th>
              <th className="sr-only">Edit</th>
            </tr>
          </thead>
          <tbody>
            {shown.map((member) => (
              <tr key={member.user_id} className="border-t">
                <td className="py-2">
                  <div className="font-medium">{member.display_name || member.username}</div>
                  <div className="text-xs text-muted-foreground">{`@${member.username}`}</div>
                </td>
                <td>{roleText(member)}</td>
                <td>{locationsText(member.location_ids.length)}</td>
                <td className="text-right">
                  <button
                    type="button"
                    className="rounded-md border px-2 py-1 text-xs"
                    onClick={() => {
                      setEditing(member);
                    }}
                  >
                    Edit
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {editing !== null && (
        <StaffEditor
          orgId={orgId}
          member={editing}
          locations={locations}
          isSelf={editing.user_id === userId}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            forgetStaff(orgId);
            load(true);
          }}
        />
      )}
    </section>
  );
}
