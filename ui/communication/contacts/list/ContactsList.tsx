import { LoaderCircle, Users } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { chatStore } from '../../chat';
import { SearchField } from '../../shared/UserSearchParts';
import { contactsApi } from '../contactsApi';
import { contactsStore } from '../contactsStore';
import { removeMembers } from '../groups/membership';
import {
  entryKey,
  inGroup,
  letterSections,
  listedEntries,
  matchesText,
  selectionOf,
} from '../listing';
import { loadContactsScreen } from '../loading';
import { followContactNavigation } from '../navigation';
import { contactsScreen, selectContact } from '../screenState';
import type { ContactUser, UnifiedContact } from '../types';
import { ContactRow } from './ContactRow';
import { GroupBar } from './GroupBar';
import { GroupsSection } from './GroupsSection';
import { ListHeader } from './ListHeader';
import { UserResults } from './UserResults';
import { useUserSearch } from './useUserSearch';

const heading =
  'sticky top-0 z-10 bg-card/95 px-3 py-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground backdrop-blur';

/** Adds a found user as a platform contact and lists them at once. */
async function addToContacts(user: ContactUser): Promise<void> {
  try {
    await contactsApi().addContact(user.id);
  } catch (error) {
    console.error('Failed to add contact:', error);
    return;
  }
  const store = contactsStore.getState();
  store.addContact({
    user,
    is_blocked: false,
    is_favorite: false,
    added_at: new Date().toISOString(),
  });
  if (!store.unifiedContacts.some((entry) => entry.user?.id === user.id)) {
    const entry: UnifiedContact = {
      user,
      display_name: user.display_name ?? user.username ?? '',
      avatar_url: user.avatar_url ?? null,
      source: 'platform',
      is_favorite: false,
      is_blocked: false,
    };
    store.setUnifiedContacts([...store.unifiedContacts, entry]);
  }
}

/** The left side of "Contacts": search, groups and the address book under letter headings. */
export function ContactsList() {
  const unified = useStoreValue(contactsStore, (state) => state.unifiedContacts);
  const platform = useStoreValue(contactsStore, (state) => state.contacts);
  const loading = useStoreValue(contactsStore, (state) => state.loading);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const myId = useStoreValue(authStore, (state) => state.userId);
  const selected = useStoreValue(contactsScreen, (state) => state.selected);
  const groupId = useStoreValue(contactsScreen, (state) => state.groupId);
  const members = useStoreValue(contactsScreen, (state) => state.groupMembers);
  const [text, setText] = useState('');
  const [selecting, setSelecting] = useState(false);
  const [checked, setChecked] = useState<ReadonlySet<string>>(new Set());
  const [removing, setRemoving] = useState(false);
  const search = useUserSearch(text);

  useEffect(() => {
    // Listening first, so a contact asked for by a navigation opens once this load brings it.
    const stopFollowing = followContactNavigation(contactsStore);
    loadContactsScreen();
    return stopFollowing;
  }, []);
  // Select mode belongs to one group: choosing another starts afresh.
  const [modeGroup, setModeGroup] = useState(groupId);
  if (modeGroup !== groupId) {
    setModeGroup(groupId);
    setSelecting(false);
    setChecked(new Set());
  }

  const entries = useMemo(() => inGroup(listedEntries(unified), members), [unified, members]);
  const searching = text.trim() !== '';
  const matching = useMemo(
    () => (searching ? entries.filter((entry) => matchesText(entry, text)) : entries),
    [entries, searching, text],
  );
  const others = useMemo(() => {
    const known = new Set(platform.map((contact) => contact.user.id));
    return search.found.filter(({ user }) => !known.has(user.id) && user.id !== myId);
  }, [search.found, platform, myId]);

  const removeKeys = async (keys: string[]) => {
    if (groupId === null || keys.length === 0) return;
    setRemoving(true);
    await removeMembers(groupId, keys);
    setRemoving(false);
    setChecked(new Set());
  };

  const memberKeyOf = (entry: UnifiedContact): string =>
    entry.contact_id != null && members?.has(entry.contact_id) === true
      ? entry.contact_id
      : (entry.user?.id ?? entryKey(entry));

  const row = (entry: UnifiedContact) => {
    const key = entryKey(entry);
    const memberKey = memberKeyOf(entry);
    return (
      <ContactRow
        key={key}
        entry={entry}
        presence={entry.user ? presence[entry.user.id] : undefined}
        active={
          selected !== null &&
          ((entry.contact_id != null && selected.contactId === entry.contact_id) ||
            (entry.user?.id !== undefined &&
              entry.user.id !== '' &&
              selected.user.id === entry.user.id))
        }
        onSelect={() => {
          selectContact(selectionOf(entry, searching));
        }}
        {...(groupId !== null && selecting
          ? {
              checked: checked.has(memberKey),
              onCheck: (on: boolean) => {
                setChecked((held) => {
                  const next = new Set(held);
                  if (on) next.add(memberKey);
                  else next.delete(memberKey);
                  return next;
                });
              },
            }
          : {})}
        {...(groupId !== null ? { onRemoveFromGroup: () => void removeKeys([memberKey]) } : {})}
      />
    );
  };

  return (
    <div className="flex h-full flex-col">
      <div className="flex flex-col gap-3 border-b px-4 pb-3 pt-4">
        <ListHeader shown={entries.length} />
        <SearchField
          value={text}
          onChange={setText}
          placeholder="Search contacts, users..."
          busy={search.searching}
        />
        <GroupsSection />
      </div>
      {groupId !== null ? (
        <GroupBar
          selecting={selecting}
          checked={checked.size}
          total={matching.length}
          removing={removing}
          onSelecting={(on) => {
            setSelecting(on);
            setChecked(new Set());
          }}
          onSelectAll={(all) => {
            setChecked(all ? new Set(matching.map(memberKeyOf)) : new Set());
          }}
          onRemove={() => void removeKeys([...checked])}
        />
      ) : null}
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-2" data-testid="contact-list">
        {searching ? (
          <>
            {matching.length > 0 ? (
              <div className="flex flex-col gap-0.5">
                <h3 className={heading}>Contacts</h3>
                {matching.map(row)}
              </div>
            ) : null}
            {others.length > 0 ? (
              <UserResults
                found={others}
                presence={presence}
                onSelect={(user) => {
                  selectContact({ user, contactId: null });
                }}
                onAdd={addToContacts}
              />
            ) : null}
            {matching.length === 0 && others.length === 0 && !search.searching ? (
              <p className="px-4 py-10 text-center text-sm text-muted-foreground">
                No results found
              </p>
            ) : null}
          </>
        ) : entries.length === 0 ? (
          loading ? (
            <div role="status" aria-label="Loading contacts" className="flex justify-center py-12">
              <LoaderCircle className="h-6 w-6 animate-spin text-muted-foreground" aria-hidden />
            </div>
          ) : (
            <div className="flex flex-col items-center gap-2 px-4 py-12 text-center">
              <span className="flex h-12 w-12 items-center justify-center rounded-full bg-muted">
                <Users className="h-6 w-6 text-muted-foreground" aria-hidden />
              </span>
              <p className="text-sm font-medium">No contacts yet</p>
              <p className="text-xs text-muted-foreground">
                Search for users or sync Google Contacts
              </p>
            </div>
          )
        ) : (
          letterSections(entries).map((section) => (
            <section
              key={section.letter}
              aria-label={section.letter}
              className="flex flex-col gap-0.5"
            >
              <h3 className={heading} data-testid="letter-heading">
                {section.letter}
              </h3>
              {section.entries.map(row)}
            </section>
          ))
        )}
      </div>
    </div>
  );
}
