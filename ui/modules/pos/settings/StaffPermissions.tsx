import { useCallback, useEffect, useState } from 'react';
import { posApi } from '../api';
import { SearchBox } from '../SearchBox';
import { ListTable } from '../ListTable';
import { PRESETS, forgetStaff, staffList } from '../permissions';
import type { Location, StaffMember } from '../types';
import { StaffEditor } from './StaffEditor';
import { ErrorLine } from '../../shared/ErrorLine';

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
      <SearchBox
        className="max-w-sm"

        aria-label="Search staff"
        placeholder="Search staff..."

        value={query}
        onChange={setQuery}
      />
      <ErrorLine error={error} />
      {staff !== null && shown.length === 0 ? (
        <p className="text-sm text-muted-foreground">No team members found</p>
      ) : (
        <ListTable headings={['Name', 'Role', 'Locations']} hidden="Edit">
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
        </ListTable>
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
