import { useMemo, useState, type ReactNode, type UIEvent } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { chatStore, type ChatUser } from '../../chat';
import { UserChips } from '../../shared/UserChips';
import { SearchField, SearchNote, UserLine } from '../../shared/UserSearchParts';
import { matchesUser, otherUsers, pickerCandidates } from '../participants';
import { useContactUsers } from '../../contacts';
import { useFoundUsers } from './useFoundUsers';

/** Candidates show this many at a time; as many more when the list nears its end. */
export const PICKER_PAGE = 20;
const NEAR_END_PX = 50;

interface Props {
  chosen: ChatUser[];
  onChange: (chosen: ChatUser[]) => void;
  disabled?: boolean;
}

function Heading({ children }: { children: ReactNode }) {
  return (
    <p className="sticky top-0 bg-card px-3 pb-1 pt-2 text-xs font-semibold text-muted-foreground">
      {children}
    </p>
  );
}

/** Chooses the people of a call: chips of the chosen, a search, contacts and other users. */
export function ParticipantPicker({ chosen, onChange, disabled = false }: Props) {
  const contacts = useContactUsers();
  const conversations = useStoreValue(chatStore, (state) => state.conversations);
  const users = useStoreValue(chatStore, (state) => state.users);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const myId = useStoreValue(authStore, (state) => state.userId);
  const [text, setText] = useState('');
  const [pages, setPages] = useState(1);
  const found = useFoundUsers(text);
  const searching = text.trim() !== '';

  const sources = useMemo(
    () => ({
      contacts: contacts.users,
      conversations,
      users,
      myId,
      chosenIds: new Set(chosen.map((user) => user.id)),
    }),
    [contacts.users, conversations, users, myId, chosen],
  );
  const matching = useMemo(
    () => pickerCandidates(sources).filter((user) => matchesUser(user, text)),
    [sources, text],
  );
  const others = useMemo(
    () => (searching ? otherUsers(found, sources) : []),
    [searching, found, sources],
  );
  const visible = matching.slice(0, pages * PICKER_PAGE);

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const list = event.currentTarget;
    const nearEnd = list.scrollHeight - list.scrollTop - list.clientHeight <= NEAR_END_PX;
    if (nearEnd && visible.length < matching.length) setPages((count) => count + 1);
  };

  const row = (user: ChatUser) => (
    <li key={user.id}>
      <button
        type="button"
        disabled={disabled}
        onClick={() => {
          onChange([...chosen, user]);
        }}
        className="flex w-full items-center gap-3 px-3 py-2 transition-colors hover:bg-accent"
      >
        <UserLine
          user={user}
          presence={presence[user.id]}
          end={
            presence[user.id] === 'online' ? (
              <span className="text-xs font-medium text-emerald-600 dark:text-emerald-400">
                Online
              </span>
            ) : null
          }
        />
      </button>
    </li>
  );

  return (
    <div className="flex flex-col gap-2">
      {chosen.length > 0 ? (
        <UserChips
          users={chosen}
          label="Chosen"
          disabled={disabled}
          onRemove={(user) => {
            onChange(chosen.filter((held) => held.id !== user.id));
          }}
        />
      ) : null}
      <SearchField
        value={text}
        onChange={(next) => {
          setText(next);
          setPages(1);
        }}
        placeholder="Search contacts..."
      />
      <div
        className="h-56 max-h-[28vh] overflow-y-auto rounded-md border"
        onScroll={onScroll}
        data-testid="participant-list"
      >
        {contacts.loading ? (
          <SearchNote>Loading contacts...</SearchNote>
        ) : (
          <>
            {searching ? null : <Heading>Contacts ({matching.length})</Heading>}
            {matching.length === 0 ? (
              <SearchNote>
                {searching ? 'No contacts match your search' : 'No contacts available'}
              </SearchNote>
            ) : (
              <ul className="divide-y">{visible.map(row)}</ul>
            )}
            {others.length > 0 ? (
              <>
                <Heading>Other Users</Heading>
                <ul className="divide-y">{others.map(row)}</ul>
              </>
            ) : null}
          </>
        )}
      </div>
    </div>
  );
}
