import { PhoneCall } from 'lucide-react';
import { useMemo, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { chatStore } from '../../chat';
import { SearchField } from '../../shared/UserSearchParts';
import { callHistory, searchHistory } from '../history';
import { openCallsDialog } from './callsDialogs';
import { Favorites } from './Favorites';
import { HistoryRow } from './HistoryRow';
import { useHistoryMessages } from './useHistoryMessages';

/** The left side of "Calls": favourites and the call history, newest first. */
export function CallsList() {
  useHistoryMessages();
  const conversations = useStoreValue(chatStore, (state) => state.conversations);
  const messages = useStoreValue(chatStore, (state) => state.messages);
  const users = useStoreValue(chatStore, (state) => state.users);
  const myId = useStoreValue(authStore, (state) => state.userId);
  const [search, setSearch] = useState('');
  const entries = useMemo(
    () => callHistory(conversations, messages, users, myId),
    [conversations, messages, users, myId],
  );
  const shown = searchHistory(entries, search);
  const searching = search.trim() !== '';

  return (
    <div className="flex h-full flex-col">
      <div className="flex flex-col gap-3 border-b px-4 pb-3 pt-4">
        <div className="flex items-center justify-between">
          <h2 className="text-lg font-semibold">Calls</h2>
          <button
            type="button"
            onClick={() => {
              openCallsDialog('start');
            }}
            className="inline-flex items-center gap-1.5 rounded-md bg-primary px-2.5 py-1.5 text-xs font-medium text-primary-foreground hover:bg-primary/90"
          >
            <PhoneCall className="h-3.5 w-3.5" aria-hidden />
            New call
          </button>
        </div>
        <SearchField value={search} onChange={setSearch} placeholder="Search" />
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {searching ? null : <Favorites />}
        {shown.length === 0 ? (
          <p className="px-4 py-10 text-center text-sm text-muted-foreground">No call history</p>
        ) : (
          <div className="flex flex-col gap-0.5 p-2">
            <h3 className="px-2 pb-1 pt-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">
              Recent
            </h3>
            {shown.map((entry) => (
              <HistoryRow
                key={entry.conversationId}
                entry={entry}
                onSelect={() => {
                  chatStore.getState().setActiveConversation(entry.conversationId);
                  chatStore.getState().clearUnread(entry.conversationId);
                }}
              />
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
