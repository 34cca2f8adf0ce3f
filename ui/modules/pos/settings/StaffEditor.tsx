import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { posApi } from '../api';
import { PERMISSIONS, PRESETS, matchingPreset } from '../permissions';
import type { Location, StaffMember } from '../types';
import { failureText } from '../../shared/formStyles';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  member: StaffMember;
  locations: readonly Location[];
  isSelf: boolean;
  onClose: () => void;
  onSaved: () => void;
}

const GROUPS = [...new Set(PERMISSIONS.map((entry) => entry.group))];

/** One member's permissions (from a preset or one by one) and the locations they work at. */
export function StaffEditor({ orgId, member, locations, isSelf, onClose, onSaved }: Props) {
  const [held, setHeld] = useState<ReadonlySet<string>>(new Set(member.permissions));
  const [places, setPlaces] = useState<ReadonlySet<string>>(new Set(member.location_ids));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const preset = matchingPreset([...held]);

  const toggle = <T,>(set: ReadonlySet<T>, value: T) => {
    const next = new Set(set);
    if (next.has(value)) next.delete(value);
    else next.add(value);
    return next;
  };

  const run = (work: Promise<unknown>, failure: string) => {
    setBusy(true);
    setError(null);
    work
      .then(onSaved)
      .catch((reason: unknown) => {
        setError(failureText(reason, failure));
      })
      .finally(() => {
        setBusy(false);
      });
  };

  return (
    <DialogFrame title={member.display_name || member.username} onClose={onClose}>
      <div className="flex max-h-[65vh] flex-col gap-4 overflow-auto pr-1 text-sm">
        <div className="flex flex-col gap-2">
          <span className="font-medium">Role Preset</span>
          <div className="flex flex-wrap gap-2">
            {PRESETS.map((entry) => (
              <button
                key={entry.key}
                type="button"
                aria-pressed={preset === entry.key}
                className={`rounded-md border px-3 py-1 ${preset === entry.key ? 'border-primary bg-primary/10 font-medium' : ''}`}
                onClick={() => {
                  setHeld(new Set(entry.permissions));
                }}
              >
                {entry.label}
              </button>
            ))}
          </div>
        </div>
        {GROUPS.map((group) => (
          <fieldset key={group} className="flex flex-col gap-1">
            <legend className="font-medium">{group}</legend>
            {PERMISSIONS.filter((entry) => entry.group === group).map((entry) => (
              <label key={entry.key} className="flex items-center gap-2">
                <input
                  type="checkbox"
                  checked={held.has(entry.key)}
                  onChange={() => {
                    setHeld(toggle(held, entry.key));
                  }}
                />
                {entry.label}
              </label>
            ))}
          </fieldset>
        ))}
        <fieldset className="flex flex-col gap-1">
          <legend className="font-medium">Assigned Locations</legend>
          {locations.map((location) => (
            <label key={location.id} className="flex items-center gap-2">
              <input
                type="checkbox"
                checked={places.has(location.id)}
                onChange={() => {
                  setPlaces(toggle(places, location.id));
                }}
              />
              {location.name}
            </label>
          ))}
        </fieldset>
      </div>
      <ErrorLine error={error} />
      <div className="flex justify-between gap-2">
        {!isSelf ? (
          <button
            type="button"
            className="rounded-md border border-destructive px-3 py-2 text-sm text-destructive disabled:opacity-50"
            disabled={busy}
            onClick={() => {
              run(posApi.removeStaffAccess(orgId, member.user_id), 'Failed to remove access');
            }}
          >
            Remove Access
          </button>
        ) : (
          <span />
        )}
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
          disabled={busy}
          onClick={() => {
            run(
              posApi.setStaffPermissions(orgId, member.user_id, {
                permissions: PERMISSIONS.map((entry) => entry.key).filter((key) => held.has(key)),
                location_ids: [...places],
              }),
              'Failed to save permissions',
            );
          }}
        >
          Save
        </button>
      </div>
    </DialogFrame>
  );
}
