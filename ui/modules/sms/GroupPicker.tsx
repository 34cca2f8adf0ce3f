import { Check } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { ContactGroup } from '../../communication/contacts';
import { DialogFrame } from '../../core/components/DialogFrame';
import { primaryButton } from '../shared/formStyles';
import { Notice, type NoticeTone } from './Notice';

interface Props {
  loadGroups: () => Promise<ContactGroup[]>;
  selected: ReadonlySet<string>;
  busy: string | null;
  notice: { tone: NoticeTone; text: string } | null;
  onToggle: (group: ContactGroup) => void;
  onClose: () => void;
}

/** The contact groups; choosing one adds its numbers, choosing it again takes them out. */
export function GroupPicker({ loadGroups, selected, busy, notice, onToggle, onClose }: Props) {
  const [groups, setGroups] = useState<ContactGroup[] | null>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    let live = true;
    loadGroups()
      .then((list) => {
        if (live) setGroups(list);
      })
      .catch((error: unknown) => {
        console.error('[SMS] Failed to load contact groups:', error);
        if (live) setFailed(true);
      });
    return () => {
      live = false;
    };
  }, [loadGroups]);

  return (
    <DialogFrame title="Select groups to add recipients" onClose={onClose}>
      {failed && <Notice tone="error">Failed to load groups</Notice>}
      {!failed && groups === null && (
        <p className="text-sm text-muted-foreground">Loading groups...</p>
      )}
      {groups?.length === 0 && (
        <p className="text-sm text-muted-foreground">
          No contact groups yet. Create one under Contacts.
        </p>
      )}
      {groups !== null && groups.length > 0 && (
        <ul className="flex max-h-72 flex-col gap-2 overflow-auto">
          {groups.map((group) => {
            const chosen = selected.has(group.id);
            return (
              <li key={group.id}>
                <button
                  type="button"
                  aria-pressed={chosen}
                  disabled={busy !== null}
                  onClick={() => {
                    onToggle(group);
                  }}
                  className="flex w-full items-center justify-between rounded-md px-3 py-2 text-left text-sm font-medium text-white disabled:opacity-60"
                  style={{ backgroundColor: group.color ?? '#4CAF50' }}
                >
                  <span>
                    {group.name}
                    {group.member_count !== undefined && (
                      <span className="ml-2 text-xs opacity-80">
                        {`${String(group.member_count)} member${group.member_count === 1 ? '' : 's'}`}
                      </span>
                    )}
                  </span>
                  {busy === group.id ? (
                    <span className="text-xs">Loading...</span>
                  ) : (
                    chosen && <Check className="h-4 w-4" aria-label="Selected" />
                  )}
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {notice !== null && <Notice tone={notice.tone}>{notice.text}</Notice>}
      <div className="flex justify-end">
        <button type="button" className={primaryButton} onClick={onClose}>
          Done
        </button>
      </div>
    </DialogFrame>
  );
}
