import { LoaderCircle, UserPlus } from 'lucide-react';
import { useState } from 'react';
import { FormError } from '../../core/auth/formParts';
import { useStoreValue } from '../../core/store/createStore';
import { chatStore } from '../chat/chatStore';
import type { ChatUser, Conversation } from '../chat/types';
import { applyChange, groups } from './groupChanges';
import { useUserSearch } from './hooks';
import { SearchField, SearchNote, UserLine } from '../shared/UserSearchParts';

interface Props {
  conversation: Conversation;
  placeholder: string;
}

/** Finds users who are not in the group yet and adds them one at a time. */
export function AddMemberSearch({ conversation, placeholder }: Props) {
  const [text, setText] = useState('');
  const [adding, setAdding] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const search = useUserSearch(text);
  const memberIds = new Set(conversation.members.map((member) => member.user_id));
  const results = search.users.filter((user) => !memberIds.has(user.id));

  const add = async (user: ChatUser) => {
    setAdding(user.id);
    setError(null);
    const failure = await applyChange(
      async () => {
        await groups.addMember(conversation.id, user.id);
        chatStore.getState().cacheUsers([user]);
      },
      'Failed to add member:',
      'Could not add this member. Please try again.',
    );
    setError(failure);
    setAdding(null);
  };

  return (
    <div className="flex flex-col gap-2 rounded-lg border bg-muted/40 p-3">
      <SearchField
        value={text}
        onChange={setText}
        placeholder={placeholder}
        autoFocus
        busy={search.status === 'searching'}
      />
      <FormError>{error}</FormError>
      {search.status === 'failed' && (
        <SearchNote tone="error">Search failed. Please try again.</SearchNote>
      )}
      {search.status === 'done' && results.length === 0 && <SearchNote>No users found</SearchNote>}
      {results.length > 0 && (
        <ul className="max-h-48 divide-y overflow-y-auto rounded-md border bg-card">
          {results.map((user) => (
            <li key={user.id} className="flex items-center gap-3 px-3 py-2">
              <UserLine
                user={user}
                presence={presence[user.id]}
                end={
                  <button
                    type="button"
                    disabled={adding !== null}
                    onClick={() => void add(user)}
                    className="inline-flex shrink-0 items-center gap-1 rounded-md bg-primary px-2.5 py-1 text-xs font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-50"
                  >
                    {adding === user.id ? (
                      <LoaderCircle aria-hidden="true" className="h-3.5 w-3.5 animate-spin" />
                    ) : (
                      <UserPlus aria-hidden="true" className="h-3.5 w-3.5" />
                    )}
                    Add
                  </button>
                }
              />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
