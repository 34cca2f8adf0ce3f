import { Plus, Star } from 'lucide-react';
import { useMemo, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { chatStore, partnerOf, type ChatUser, type Conversation } from '../../chat';
import { Avatar } from '../../shared/Avatar';
import { SearchField } from '../../shared/UserSearchParts';

/** At most this many conversations are offered as new favourites. */
export const FAVORITE_CHOICES = 20;

interface Person {
  conversation: Conversation;
  user: ChatUser | undefined;
  name: string;
}

function useDirectPeople(): Person[] {
  const conversations = useStoreValue(chatStore, (state) => state.conversations);
  const users = useStoreValue(chatStore, (state) => state.users);
  const myId = useStoreValue(authStore, (state) => state.userId);
  return useMemo(
    () =>
      conversations
        .filter((conversation) => conversation.conversation_type === 'direct')
        .map((conversation) => {
          const partner = partnerOf(conversation, myId);
          const user = partner === undefined ? undefined : users[partner.user_id];
          return { conversation, user, name: user?.display_name || 'User' };
        }),
    [conversations, users, myId],
  );
}

const select = (conversationId: string) => {
  chatStore.getState().setActiveConversation(conversationId);
  chatStore.getState().clearUnread(conversationId);
};

/** The starred direct conversations as faces, and the panel to star more. */
export function Favorites() {
  const people = useDirectPeople();
  const favorites = useStoreValue(chatStore, (state) => state.favorites);
  const [adding, setAdding] = useState(false);
  const starred = people.filter((person) => favorites.has(person.conversation.id));
  return (
    <section className="border-b px-4 py-3" aria-label="Favorites">
      <div className="flex items-center justify-between">
        <h3 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
          Favorites
        </h3>
        <button
          type="button"
          onClick={() => {
            setAdding((open) => !open);
          }}
          className="inline-flex items-center gap-1 text-xs font-medium text-primary hover:underline"
        >
          {adding ? (
            'Done'
          ) : (
            <>
              <Plus className="h-3.5 w-3.5" aria-hidden />
              Add favorite
            </>
          )}
        </button>
      </div>
      {starred.length > 0 ? (
        <ul className="mt-3 flex gap-3 overflow-x-auto pb-1">
          {starred.map((person) => (
            <li key={person.conversation.id}>
              <button
                type="button"
                title={person.name}
                onClick={() => {
                  select(person.conversation.id);
                }}
                className="flex w-14 flex-col items-center gap-1 rounded-lg p-1 hover:bg-muted"
              >
                <Avatar value={person.user?.avatar_url} name={person.name} />
                <span className="w-full truncate text-center text-[11px]">
                  {person.name.split(' ')[0]}
                </span>
              </button>
            </li>
          ))}
        </ul>
      ) : null}
      {adding ? <AddFavorites people={people} favorites={favorites} /> : null}
    </section>
  );
}

function AddFavorites({ people, favorites }: { people: Person[]; favorites: ReadonlySet<string> }) {
  const [text, setText] = useState('');
  const query = text.trim().toLowerCase();
  const shown = people
    .filter(
      (person) => query === '' || (person.user?.display_name ?? '').toLowerCase().includes(query),
    )
    .slice(0, FAVORITE_CHOICES);
  return (
    <div
      className="mt-3 flex flex-col gap-2 rounded-lg border bg-card p-2"
      aria-label="Add favorites"
    >
      <p className="px-1 text-sm font-semibold">Add favorites</p>
      <SearchField value={text} onChange={setText} placeholder="Search contacts..." />
      <p className="px-1 text-xs font-medium text-muted-foreground">
        {query === '' ? 'Frequently contacted' : 'Results'}
      </p>
      <ul className="max-h-64 overflow-y-auto">
        {shown.map((person) => {
          const on = favorites.has(person.conversation.id);
          return (
            <li key={person.conversation.id}>
              <button
                type="button"
                aria-pressed={on}
                onClick={() => {
                  // Only here, not on the service: it lasts until favourites load again.
                  chatStore.getState().toggleFavorite(person.conversation.id);
                }}
                className="flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-muted"
              >
                <Avatar value={person.user?.avatar_url} name={person.name} size="sm" />
                <span className="min-w-0 flex-1 truncate text-sm">{person.name}</span>
                <Star
                  className={`h-4 w-4 ${on ? 'fill-amber-400 text-amber-400' : 'text-muted-foreground'}`}
                  aria-hidden
                />
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
