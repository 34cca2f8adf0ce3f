import { createStore, type Store } from '../../core/store/createStore';
import { readStored, removeStored, windowKey, writeStored } from '../../core/storage';
import type {
  ChatMessage,
  ChatUser,
  Conversation,
  PinRecord,
  ReactionEntry,
  ReadReceipt,
} from './types';

/** The key that keeps each window's open conversation. */
export const activeConversationKey = (): string => windowKey('velmora_active_conv');

type ReactionMap = Record<string, ReadonlySet<string>>;

export interface ChatState {
  conversations: Conversation[];
  activeConversationId: string | null;
  /** Per conversation, oldest first. */
  messages: Record<string, ChatMessage[]>;
  typingUsers: Record<string, ReadonlySet<string>>;
  favorites: ReadonlySet<string>;
  pinnedMessages: Record<string, PinRecord[]>;
  readReceipts: Record<string, ReadReceipt[]>;
  /** Per message: emoji → the users who reacted with it. */
  reactions: Record<string, ReactionMap>;
  presence: Record<string, string>;
  unreadCounts: Record<string, number>;
  users: Record<string, ChatUser>;
  /**
   * The active organisation's notification channel, kept first in `conversations` across
   * reloads of the list; the service does not list it.
   */
  notificationChannel: Conversation | null;

  setConversations: (list: Conversation[]) => void;
  /** Puts the channel first in the list (replacing the previous one), or takes it out. */
  setNotificationChannel: (channel: Conversation | null) => void;
  /** Moves a conversation to the top with a new last-activity time. */
  touchConversation: (conversationId: string, at: string) => void;
  setActiveConversation: (id: string | null) => void;
  addMessage: (conversationId: string, message: ChatMessage) => boolean;
  setMessages: (conversationId: string, list: ChatMessage[]) => void;
  updateMessage: (conversationId: string, messageId: string, changes: Partial<ChatMessage>) => void;
  removeMessage: (conversationId: string, messageId: string) => void;
  setTyping: (conversationId: string, userId: string, isTyping: boolean) => void;
  updatePresence: (userId: string, status: string) => void;
  incrementUnread: (conversationId: string) => void;
  clearUnread: (conversationId: string) => void;
  cacheUsers: (list: ChatUser[]) => void;
  getUser: (id: string) => ChatUser | undefined;
  addReaction: (messageId: string, userId: string, emoji: string) => void;
  removeReaction: (messageId: string, userId: string, emoji: string) => void;
  setReactions: (messageId: string, list: ReactionEntry[]) => void;
  setFavorites: (ids: string[]) => void;
  toggleFavorite: (id: string) => void;
  isFavorite: (id: string) => boolean;
  setPinnedMessages: (conversationId: string, list: PinRecord[]) => void;
  addPinnedMessage: (pin: PinRecord) => void;
  removePinnedMessage: (conversationId: string, messageId: string) => void;
  isMessagePinned: (conversationId: string, messageId: string) => boolean;
  addReadReceipt: (
    conversationId: string,
    readerId: string,
    upToMessageId: string,
    readAt: string,
  ) => void;
  setReadReceipts: (messageId: string, list: ReadReceipt[]) => void;
  getReadReceipts: (messageId: string) => ReadReceipt[];
  /** Forgets everything of the signed-in user (sign-out or another user). */
  reset: () => void;
}

const NO_RECEIPTS: ReadReceipt[] = [];

function withEntry<T>(
  map: Record<string, T>,
  key: string,
  value: T | undefined,
): Record<string, T> {
  if (value !== undefined) return { ...map, [key]: value };
  return Object.fromEntries(Object.entries(map).filter(([entry]) => entry !== key));
}

function changeReaction(
  reactions: Record<string, ReactionMap>,
  messageId: string,
  emoji: string,
  change: (users: Set<string>) => void,
): Record<string, ReactionMap> | null {
  const current = reactions[messageId] ?? {};
  const users = new Set(current[emoji] ?? []);
  const before = users.size;
  change(users);
  if (users.size === before) return null;
  const nextMap: Record<string, ReadonlySet<string>> = users.size === 0
    ? Object.fromEntries(Object.entries(current).filter(([entry]) => entry !== emoji))
    : { ...current, [emoji]: users };
  return withEntry(reactions, messageId, Object.keys(nextMap).length === 0 ? undefined : nextMap);
}

/** The list with the channel first and no other copy of it. */
function withChannel(list: Conversation[], channel: Conversation | null): Conversation[] {
  if (channel === null) return list;
  return [channel, ...list.filter((conversation) => conversation.id !== channel.id)];
}

function emptyData() {
  return {
    conversations: [] as Conversation[],
    messages: {} as Record<string, ChatMessage[]>,
    typingUsers: {} as Record<string, ReadonlySet<string>>,
    favorites: new Set<string>() as ReadonlySet<string>,
    pinnedMessages: {} as Record<string, PinRecord[]>,
    readReceipts: {} as Record<string, ReadReceipt[]>,
    reactions: {} as Record<string, ReactionMap>,
    presence: {} as Record<string, string>,
    unreadCounts: {} as Record<string, number>,
    users: {} as Record<string, ChatUser>,
    notificationChannel: null as Conversation | null,
  };
}

/** The chat's client-wide state; every action replaces what it touches, so screens see it. */
export function createChatStore(): Store<ChatState> {
  return createStore<ChatState>((set, get) => ({
    ...emptyData(),
    activeConversationId: readStored(activeConversationKey()),

    setConversations: (list) => {
      set({ conversations: withChannel(list, get().notificationChannel) });
    },
    setNotificationChannel: (channel) => {
      const previous = get().notificationChannel;
      const rest = get().conversations.filter((conversation) => conversation.id !== previous?.id);
      set({ notificationChannel: channel, conversations: withChannel(rest, channel) });
    },
    touchConversation: (conversationId, at) => {
      const list = get().conversations;
      const index = list.findIndex((conversation) => conversation.id === conversationId);
      const held = list[index];
      if (held === undefined || held.updated_at >= at) return;
      const moved = { ...held, updated_at: at };
      set({ conversations: [moved, ...list.slice(0, index), ...list.slice(index + 1)] });
    },
    setActiveConversation: (id) => {
      if (id === null) removeStored(activeConversationKey());
      else writeStored(activeConversationKey(), id);
      set({ activeConversationId: id });
    },
    addMessage: (conversationId, message) => {
      const list = get().messages[conversationId] ?? [];
      if (list.some((held) => held.id === message.id)) return false;
      set({ messages: withEntry(get().messages, conversationId, [...list, message]) });
      return true;
    },
    setMessages: (conversationId, list) => {
      set({ messages: withEntry(get().messages, conversationId, list) });
    },
    updateMessage: (conversationId, messageId, changes) => {
      const list = get().messages[conversationId];
      if (!list?.some((held) => held.id === messageId)) return;
      const next = list.map((held) => (held.id === messageId ? { ...held, ...changes } : held));
      set({ messages: withEntry(get().messages, conversationId, next) });
    },
    removeMessage: (conversationId, messageId) => {
      const list = get().messages[conversationId];
      if (!list?.some((held) => held.id === messageId)) return;
      const next = list.filter((held) => held.id !== messageId);
      set({ messages: withEntry(get().messages, conversationId, next) });
    },
    setTyping: (conversationId, userId, isTyping) => {
      const current = get().typingUsers[conversationId];
      if ((current?.has(userId) ?? false) === isTyping) return;
      const next = new Set(current ?? []);
      if (isTyping) next.add(userId);
      else next.delete(userId);
      set({
        typingUsers: withEntry(get().typingUsers, conversationId, next.size ? next : undefined),
      });
    },
    updatePresence: (userId, status) => {
      if (get().presence[userId] === status) return;
      set({ presence: { ...get().presence, [userId]: status } });
    },
    incrementUnread: (conversationId) => {
      const count = get().unreadCounts[conversationId] ?? 0;
      set({ unreadCounts: { ...get().unreadCounts, [conversationId]: count + 1 } });
    },
    clearUnread: (conversationId) => {
      if ((get().unreadCounts[conversationId] ?? 0) === 0) return;
      set({ unreadCounts: { ...get().unreadCounts, [conversationId]: 0 } });
    },
    cacheUsers: (list) => {
      if (list.length === 0) return;
      const users = { ...get().users };
      for (const user of list) users[user.id] = user;
      set({ users });
    },
    getUser: (id) => get().users[id],
    addReaction: (messageId, userId, emoji) => {
      const next = changeReaction(get().reactions, messageId, emoji, (users) => users.add(userId));
      if (next) set({ reactions: next });
    },
    removeReaction: (messageId, userId, emoji) => {
      const next = changeReaction(get().reactions, messageId, emoji, (users) =>
        users.delete(userId),
      );
      if (next) set({ reactions: next });
    },
    setReactions: (messageId, list) => {
      const map: Record<string, Set<string>> = {};
      for (const { emoji, user_id: userId } of list) (map[emoji] ??= new Set()).add(userId);
      set({
        reactions: withEntry(
          get().reactions,
          messageId,
          Object.keys(map).length === 0 ? undefined : map,
        ),
      });
    },
    setFavorites: (ids) => {
      set({ favorites: new Set(ids) });
    },
    toggleFavorite: (id) => {
      const next = new Set(get().favorites);
      if (!next.delete(id)) next.add(id);
      set({ favorites: next });
    },
    isFavorite: (id) => get().favorites.has(id),
    setPinnedMessages: (conversationId, list) => {
      set({ pinnedMessages: withEntry(get().pinnedMessages, conversationId, list) });
    },
    addPinnedMessage: (pin) => {
      const list = get().pinnedMessages[pin.conversation_id] ?? [];
      if (list.some((held) => held.message_id === pin.message_id)) return;
      set({ pinnedMessages: withEntry(get().pinnedMessages, pin.conversation_id, [...list, pin]) });
    },
    removePinnedMessage: (conversationId, messageId) => {
      const list = get().pinnedMessages[conversationId];
      if (!list?.some((held) => held.message_id === messageId)) return;
      set({
        pinnedMessages: withEntry(
          get().pinnedMessages,
          conversationId,
          list.filter((held) => held.message_id !== messageId),
        ),
      });
    },
    isMessagePinned: (conversationId, messageId) =>
      (get().pinnedMessages[conversationId] ?? []).some((pin) => pin.message_id === messageId),
    addReadReceipt: (conversationId, readerId, upToMessageId, readAt) => {
      const list = get().messages[conversationId];
      const upTo = list?.findIndex((message) => message.id === upToMessageId) ?? -1;
      if (list === undefined || upTo < 0) return;
      let receipts: Record<string, ReadReceipt[]> | null = null;
      let messages: ChatMessage[] | null = null;
      for (let index = 0; index <= upTo; index += 1) {
        const message = list[index];
        if (message === undefined) continue;
        const held = (receipts ?? get().readReceipts)[message.id] ?? NO_RECEIPTS;
        if (!held.some((receipt) => receipt.user_id === readerId)) {
          receipts ??= { ...get().readReceipts };
          receipts[message.id] = [...held, { user_id: readerId, read_at: readAt }];
        }
        if (message.status !== 'read') {
          messages ??= [...list];
          messages[index] = { ...message, status: 'read' };
        }
      }
      // A mark that changes nothing leaves the state (and every screen) as it was.
      if (receipts === null && messages === null) return;
      set({
        ...(receipts ? { readReceipts: receipts } : {}),
        ...(messages ? { messages: withEntry(get().messages, conversationId, messages) } : {}),
      });
    },
    setReadReceipts: (messageId, list) => {
      set({ readReceipts: withEntry(get().readReceipts, messageId, list) });
    },
    getReadReceipts: (messageId) => get().readReceipts[messageId] ?? NO_RECEIPTS,
    reset: () => {
      set({ ...emptyData(), activeConversationId: readStored(activeConversationKey()) });
    },
  }));
}

/** The window's chat store. */
export const chatStore = createChatStore();
