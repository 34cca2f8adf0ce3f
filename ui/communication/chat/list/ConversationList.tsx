import { Bell, MessageSquarePlus, Search, X } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { relativeTime } from '../../../core/time/relativeTime';
import { openNewGroupDialog } from '../../groups/newGroupDialogState';
import { chatActions } from '../actions';
import { chatApi } from '../chatApi';
import { chatStore } from '../chatStore';
import { conversationTitle, partnerOf } from '../titles';
import type { ChatUser, Conversation } from '../types';
import { ConversationRow } from './ConversationRow';
import { FILTERS, newContacts, visibleConversations, type ListFilter } from './listFilter';
import { conversationPreview } from './preview';
import { UserResults } from './UserResults';

const SEARCH_DELAY_MS = 300;

/** The organisation's notification channel, shown above the conversations. */
function ChannelRow({ channel, active }: { channel: Conversation; active: boolean }) {
  const messages = useStoreValue(chatStore, (state) => state.messages[channel.id]);
  const unread = useStoreValue(chatStore, (state) => state.unreadCounts[channel.id] ?? 0);
  // The channel's entries are newest first.
  const last = messages?.[0];
  let preview = 'Organization updates';
  if (last?.message_type === 'notification') {
    try {
      const title = (JSON.parse(last.plaintext) as { title?: unknown }).title;
      if (typeof title === 'string' && title !== '') preview = title;
    } catch {
      // Not a readable entry: keep the general line.
    }
  }
  return (
    <button
      type="button"
      onClick={() => {
        chatStore.getState().setActiveConversation(channel.id);
        chatStore.getState().clearUnread(channel.id);
      }}
      aria-current={active ? 'true' : undefined}
      className={`flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left ${
        active ? 'bg-primary/10' : 'hover:bg-muted'
      }`}
    >
      <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-amber-500/15 text-amber-600 dark:text-amber-400">
        <Bell className="h-5 w-5" aria-hidden />
      </span>
      <span className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="flex items-center gap-2">
          <span className="flex-1 truncate text-sm font-medium">Notifications</span>
          <span className="text-[11px] text-muted-foreground">
            {relativeTime(last?.created_at ?? channel.updated_at)}
          </span>
        </span>
        <span className="flex items-center gap-2">
          <span className="min-w-0 flex-1 truncate text-xs text-muted-foreground">{preview}</span>
          {unread > 0 ? (
            <span className="rounded-full bg-primary px-1.5 py-0.5 text-[10px] font-semibold text-primary-foreground">
              {unread}
            </span>
          ) : null}
        </span>
      </span>
    </button>
  );
}

function useUserSearch(text: string): ChatUser[] {
  const [found, setFound] = useState<{ text: string; users: ChatUser[] }>({ text: '', users: [] });
  const trimmed = text.trim();
  useEffect(() => {
    if (trimmed === '') return;
    let live = true;
    const timer = setTimeout(() => {
      chatApi()
        .searchUsers(trimmed)
        .then(
          (users) => {
            if (live) setFound({ text: trimmed, users });
          },
          (error: unknown) => {
            console.warn('User search failed:', error);
            if (live) setFound({ text: trimmed, users: [] });
          },
        );
    }, SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [trimmed]);
  return trimmed !== '' && found.text === trimmed ? found.users : [];
}

/** "Chats": the filters, the search, the notification channel and every conversation. */
export function ConversationList() {
  const myId = useStoreValue(authStore, (state) => state.userId);
  const conversations = useStoreValue(chatStore, (state) => state.conversations);
  const users = useStoreValue(chatStore, (state) => state.users);
  const messages = useStoreValue(chatStore, (state) => state.messages);
  const favorites = useStoreValue(chatStore, (state) => state.favorites);
  const presence = useStoreValue(chatStore, (state) => state.presence);
  const unread = useStoreValue(chatStore, (state) => state.unreadCounts);
  const activeId = useStoreValue(chatStore, (state) => state.activeConversationId);
  const [filter, setFilter] = useState<ListFilter>('all');
  const [search, setSearch] = useState('');
  const found = useUserSearch(search);

  const shown = useMemo(
    () => visibleConversations(conversations, filter, search, favorites, users, myId),
    [conversations, filter, search, favorites, users, myId],
  );
  const contacts = useMemo(
    () => newContacts(found, conversations, myId),
    [found, conversations, myId],
  );
  const channel = conversations.find((entry) => entry.conversation_type === 'notification');
  const searching = search.trim() !== '';

  const select = (id: string) => {
    chatStore.getState().setActiveConversation(id);
    chatStore.getState().clearUnread(id);
  };

  const startWith = async (user: ChatUser) => {
    try {
      const conversation = await chatActions.openDirect(user.id);
      chatStore.getState().cacheUsers([user]);
      await chatActions.reloadConversations();
      select(conversation.id);
      setSearch('');
    } catch (error) {
      console.error('Failed to create conversation:', error);
    }
  };

  return (
    <div className="flex h-full flex-col">
      <div className="flex flex-col gap-3 border-b px-4 pb-3 pt-4">
        <div className="flex items-center justify-between">
          <h2 className="text-lg font-semibold">Chats</h2>
          {filter === 'groups' ? (
            <button
              type="button"
              onClick={openNewGroupDialog}
              className="inline-flex items-center gap-1.5 rounded-md bg-primary px-2.5 py-1.5 text-xs font-medium text-primary-foreground hover:bg-primary/90"
            >
              <MessageSquarePlus className="h-3.5 w-3.5" aria-hidden />
              Create new group
            </button>
          ) : null}
        </div>
        <div role="group" aria-label="Filter conversations" className="flex gap-1">
          {FILTERS.map((entry) => (
            <button
              key={entry.key}
              type="button"
              aria-pressed={filter === entry.key}
              onClick={() => {
                setFilter(entry.key);
              }}
              className={`rounded-full px-3 py-1 text-xs font-medium transition-colors ${
                filter === entry.key
                  ? 'bg-primary text-primary-foreground'
                  : 'bg-muted text-muted-foreground hover:text-foreground'
              }`}
            >
              {entry.label}
            </button>
          ))}
        </div>
        <label className="relative block">
          <Search
            className="pointer-events-none absolute left-2.5 top-1/2 h-4 w-4 -translate-y-1/2 text-muted-foreground"
            aria-hidden
          />
          <input
            type="search"
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
            placeholder="Search conversations and users..."
            aria-label="Search conversations and users"
            className="w-full rounded-md border bg-background py-1.5 pl-8 pr-8 text-sm outline-none focus:ring-2 focus:ring-primary/40"
          />
          {searching ? (
            <button
              type="button"
              aria-label="Clear search"
              onClick={() => {
                setSearch('');
              }}
              className="absolute right-2 top-1/2 -translate-y-1/2 text-muted-foreground hover:text-foreground"
            >
              <X className="h-4 w-4" />
            </button>
          ) : null}
        </label>
      </div>
      <nav aria-label="Conversations" className="flex-1 overflow-y-auto px-2 py-2">
        {channel !== undefined && !searching ? (
          <ChannelRow channel={channel} active={activeId === channel.id} />
        ) : null}
        {shown.map((conversation) => {
          const group = conversation.conversation_type === 'group';
          const partner = group ? undefined : partnerOf(conversation, myId);
          const partnerUser = partner === undefined ? undefined : users[partner.user_id];
          return (
            <ConversationRow
              key={conversation.id}
              title={conversationTitle(conversation, users, myId)}
              preview={conversationPreview(conversation, messages[conversation.id], users, myId)}
              updatedAt={conversation.updated_at}
              avatarValue={group ? conversation.avatar_url : partnerUser?.avatar_url}
              group={group}
              presence={partner === undefined ? undefined : presence[partner.user_id]}
              starred={favorites.has(conversation.id)}
              unread={unread[conversation.id] ?? 0}
              active={activeId === conversation.id}
              onSelect={() => {
                select(conversation.id);
              }}
            />
          );
        })}
        {searching ? (
          <UserResults
            users={contacts}
            presence={presence}
            onPick={(user) => void startWith(user)}
          />
        ) : null}
        {shown.length === 0 && contacts.length === 0 ? (
          <p className="px-3 py-8 text-center text-sm text-muted-foreground">
            {searching ? 'No results found' : 'No conversations yet'}
          </p>
        ) : null}
      </nav>
    </div>
  );
}
