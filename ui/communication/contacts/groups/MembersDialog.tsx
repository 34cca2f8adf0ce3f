import { LoaderCircle } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { useStoreValue } from '../../../core/store/createStore';
import { Avatar } from '../../shared/Avatar';
import { SearchField, SearchNote } from '../../shared/UserSearchParts';
import { contactsApi } from '../contactsApi';
import { contactsStore } from '../contactsStore';
import { plural } from '../duplicates/matching';
import { entryKey, entryName, listedEntries } from '../listing';
import { memberKey } from '../loading';
import type { ContactGroup, UnifiedContact } from '../types';

const subtitle = (entry: UnifiedContact): string =>
  entry.phone ||
  entry.email ||
  (entry.user?.username ? `@${entry.user.username}` : '') ||
  entry.source ||
  '';

const matches = (entry: UnifiedContact, text: string): boolean => {
  const wanted = text.trim().toLocaleLowerCase();
  return (
    wanted === '' ||
    [entryName(entry), entry.phone, entry.email].some((value) =>
      (value ?? '').toLocaleLowerCase().includes(wanted),
    )
  );
};

/** Ticks contacts in and out of a group; each tick is saved at once. */
export function MembersDialog({ group, onClose }: { group: ContactGroup; onClose: () => void }) {
  const unified = useStoreValue(contactsStore, (state) => state.unifiedContacts);
  const entries = useMemo(() => listedEntries(unified), [unified]);
  const [members, setMembers] = useState<ReadonlySet<string>>(new Set());
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const [loading, setLoading] = useState(true);
  const [text, setText] = useState('');

  useEffect(() => {
    let live = true;
    contactsApi()
      .listGroupMembers(group.id)
      .then(
        (list) => {
          if (live) setMembers(new Set(list.map(memberKey).filter((key) => key !== '')));
        },
        (error: unknown) => {
          console.error('Failed to load group members:', error);
        },
      )
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [group.id]);

  const toggle = async (key: string, join: boolean) => {
    setBusy((held) => new Set(held).add(key));
    try {
      if (join) await contactsApi().addGroupMembers(group.id, [key]);
      else await contactsApi().removeGroupMember(group.id, key);
      setMembers((held) => {
        const next = new Set(held);
        if (join) next.add(key);
        else next.delete(key);
        return next;
      });
    } catch (error) {
      console.error('Failed to toggle group member:', error);
    } finally {
      setBusy((held) => {
        const next = new Set(held);
        next.delete(key);
        return next;
      });
    }
  };

  const shown = entries.filter((entry) => matches(entry, text));

  return (
    <DialogFrame title={`${group.name} members`} onClose={onClose}>
      <div className="-mt-2 flex items-center gap-2 text-sm text-muted-foreground">
        <span
          aria-hidden
          className="h-3 w-3 rounded-full"
          style={{ backgroundColor: group.color ?? '#4CAF50' }}
        />
        <span className="font-medium text-foreground">{group.name}</span>
        <span>· {plural(members.size, 'member')}</span>
      </div>
      <SearchField value={text} onChange={setText} placeholder="Search contacts..." />
      <div className="h-72 max-h-[45vh] overflow-y-auto rounded-md border">
        {loading ? (
          <div className="flex justify-center py-8">
            <LoaderCircle className="h-5 w-5 animate-spin text-muted-foreground" aria-hidden />
          </div>
        ) : shown.length === 0 ? (
          <SearchNote>
            {text.trim() === '' ? 'No contacts found' : 'No contacts match your search'}
          </SearchNote>
        ) : (
          <ul className="divide-y">
            {shown.map((entry) => {
              const key = entryKey(entry);
              const name = entryName(entry);
              const working = busy.has(key);
              return (
                <li key={key}>
                  <label className="flex cursor-pointer items-center gap-3 px-3 py-2 hover:bg-muted">
                    <input
                      type="checkbox"
                      checked={members.has(key)}
                      disabled={working || key === ''}
                      onChange={(event) => void toggle(key, event.target.checked)}
                      className="h-4 w-4 accent-primary"
                    />
                    <Avatar
                      value={entry.avatar_url ?? entry.user?.avatar_url}
                      name={name}
                      size="sm"
                    />
                    <span className="min-w-0 flex-1">
                      <span className="block truncate text-sm font-medium">
                        {name || 'Unnamed'}
                      </span>
                      <span className="block truncate text-xs text-muted-foreground">
                        {subtitle(entry)}
                      </span>
                    </span>
                    {working ? (
                      <LoaderCircle
                        className="h-4 w-4 animate-spin text-muted-foreground"
                        aria-label="Saving"
                      />
                    ) : null}
                  </label>
                </li>
              );
            })}
          </ul>
        )}
      </div>
      <div className="flex justify-end">
        <button
          type="button"
          onClick={onClose}
          className="rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90"
        >
          Done
        </button>
      </div>
    </DialogFrame>
  );
}
