import { Check } from 'lucide-react';
import { useState } from 'react';
import { Field, FormError, primaryButtonClass } from '../../core/auth/formParts';
import { DialogFrame } from '../../core/components/DialogFrame';
import { useStoreValue } from '../../core/store/createStore';
import { switchTab, tabStore } from '../../core/workspace/tabs';
import { chatActions } from '../chat/actions';
import { chatApi } from '../chat/chatApi';
import { chatStore } from '../chat/chatStore';
import type { ChatUser } from '../chat/types';
import { Avatar } from '../shared/Avatar';
import { UserChips } from '../shared/UserChips';
import { failureText } from './groupChanges';
import { useUserSearch } from './hooks';
import { counted } from './members';
import { createButtonText, newGroupName } from './newGroup';
import { closeNewGroupDialog, newGroupDialogStore } from './newGroupDialogState';
import { SearchField, SearchNote, UserLine } from '../shared/UserSearchParts';

const CHATS_TAB = 'chats';

interface Props {
  onClose: () => void;
}

/** "New Group": a name, the chosen people, and the group made with them. */
export function NewGroupDialog({ onClose }: Props) {
  const [name, setName] = useState('');
  const [text, setText] = useState('');
  const [chosen, setChosen] = useState<ChatUser[]>([]);
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const search = useUserSearch(text);
  const chosenIds = new Set(chosen.map((user) => user.id));

  const toggle = (user: ChatUser) => {
    setChosen((list) =>
      list.some((held) => held.id === user.id)
        ? list.filter((held) => held.id !== user.id)
        : [...list, user],
    );
  };

  const create = async () => {
    if (chosen.length === 0 || creating) return;
    setCreating(true);
    setError(null);
    try {
      const conversation = await chatApi().createConversation({
        conversation_type: 'group',
        name: newGroupName(name, chosen.length),
        member_ids: chosen.map((user) => user.id),
      });
      const state = chatStore.getState();
      state.cacheUsers(chosen);
      await chatActions.reloadConversations();
      chatStore.getState().setActiveConversation(conversation.id);
      if (tabStore.getState().activeTab !== CHATS_TAB) switchTab(CHATS_TAB);
      onClose();
    } catch (failure) {
      console.error('Failed to create group:', failure);
      setError(failureText(failure, 'The group could not be created. Please try again.'));
      setCreating(false);
    }
  };

  return (
    <DialogFrame title="New Group" onClose={onClose}>
      <div className="flex items-center gap-4">
        <Avatar name={name.trim()} size="lg" group={name.trim() === ''} />
        <div className="min-w-0 flex-1">
          <Field
            label="Group name"
            value={name}
            maxLength={100}
            autoFocus
            placeholder="Optional"
            onChange={(event) => {
              setName(event.target.value);
            }}
          />
        </div>
      </div>

      {chosen.length > 0 && (
        <div className="flex flex-col gap-2">
          <p className="text-xs font-medium text-muted-foreground">
            {counted(chosen.length, 'member')} selected
          </p>
          <UserChips users={chosen} className="max-h-24" disabled={creating} onRemove={toggle} />
        </div>
      )}

      <SearchField
        value={text}
        onChange={setText}
        placeholder="Search users to add..."
        busy={search.status === 'searching'}
      />

      <div className="h-56 overflow-y-auto rounded-md border">
        {search.status === 'idle' && <SearchNote>Search for users to add to your group</SearchNote>}
        {search.status === 'searching' && search.users.length === 0 && (
          <SearchNote>Searching...</SearchNote>
        )}
        {search.status === 'failed' && (
          <SearchNote tone="error">Search failed. Please try again.</SearchNote>
        )}
        {search.status === 'done' && search.users.length === 0 && (
          <SearchNote>No users found</SearchNote>
        )}
        {search.users.length > 0 && (
          <ul className="divide-y">
            {search.users.map((user) => {
              const picked = chosenIds.has(user.id);
              return (
                <li key={user.id}>
                  <button
                    type="button"
                    aria-pressed={picked}
                    disabled={creating}
                    onClick={() => {
                      toggle(user);
                    }}
                    className={
                      'flex w-full items-center gap-3 px-3 py-2 transition-colors ' +
                      (picked ? 'bg-primary/5 hover:bg-primary/10' : 'hover:bg-accent')
                    }
                  >
                    <UserLine
                      user={user}
                      presence={presence[user.id]}
                      end={
                        <span
                          aria-hidden="true"
                          className={
                            'flex h-5 w-5 shrink-0 items-center justify-center rounded-full border ' +
                            (picked
                              ? 'border-primary bg-primary text-primary-foreground'
                              : 'border-input')
                          }
                        >
                          {picked && <Check className="h-3 w-3" />}
                        </span>
                      }
                    />
                  </button>
                </li>
              );
            })}
          </ul>
        )}
      </div>

      <FormError>{error}</FormError>

      <button
        type="button"
        disabled={chosen.length === 0 || creating}
        onClick={() => void create()}
        className={primaryButtonClass}
      >
        {createButtonText(chosen.length, creating)}
      </button>
    </DialogFrame>
  );
}

/** The dialog while the new-group store says it is open. */
export function NewGroupOverlay() {
  const open = useStoreValue(newGroupDialogStore, (state) => state.open);
  return open ? <NewGroupDialog onClose={closeNewGroupDialog} /> : null;
}
