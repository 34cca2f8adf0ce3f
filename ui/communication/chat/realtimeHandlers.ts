import { eventFields, type RealtimeDispatcher } from '../../core/realtime/dispatcher';
import type { Store } from '../../core/store/createStore';
import type { ChatActions } from './actions';
import type { ChatState } from './chatStore';
import { readWireMessage } from './codec';
import type { ChatUser } from './types';

/** A typing notice that is not refreshed within this time is taken back. */
export const TYPING_EXPIRY_MS = 6000;

const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

interface HandlerDependencies {
  store: Store<ChatState>;
  actions: ChatActions;
  myId: () => string | null;
}

/**
 * Keeps the chat store current from the realtime channel. Events with missing or unreadable
 * fields are ignored one by one; they never stop the others. Answers the function that removes
 * every handler and typing timer.
 */
export function registerChatHandlers(
  dispatcher: RealtimeDispatcher,
  { store, actions, myId }: HandlerDependencies,
): () => void {
  const typingTimers = new Map<string, ReturnType<typeof setTimeout>>();
  const stops: (() => void)[] = [];
  const on = (type: string, handle: (fields: Record<string, unknown>) => void) => {
    stops.push(
      dispatcher.register(type, (event) => {
        handle(eventFields(event));
      }),
    );
  };

  on('new_message', (fields) => {
    const message = readWireMessage(fields.message);
    if (message === null) return;
    const state = store.getState();
    const conversationId = message.conversation_id;
    const known = state.conversations.some((conversation) => conversation.id === conversationId);
    const added = state.addMessage(conversationId, message);
    // The sender stops typing once the message is here.
    const timerKey = `${conversationId}:${message.sender_id}`;
    clearTimeout(typingTimers.get(timerKey));
    typingTimers.delete(timerKey);
    state.setTyping(conversationId, message.sender_id, false);
    if (!known) void actions.reloadConversations();
    if (!added) return;
    store.getState().touchConversation(conversationId, message.created_at);
    const fromMe = message.sender_id === myId();
    if (!fromMe && store.getState().activeConversationId !== conversationId) {
      state.incrementUnread(conversationId);
    }
    if (!fromMe) actions.markDelivered(message.id);
  });

  on('message_read', (fields) => {
    const conversationId = text(fields.conversation_id);
    const readerId = text(fields.reader_id);
    const upTo = text(fields.up_to_message_id);
    if (conversationId === null || readerId === null || upTo === null) return;
    const readAt = text(fields.read_at) ?? new Date().toISOString();
    store.getState().addReadReceipt(conversationId, readerId, upTo, readAt);
  });

  on('typing_indicator', (fields) => {
    const conversationId = text(fields.conversation_id);
    const userId = text(fields.user_id);
    if (conversationId === null || userId === null || userId === myId()) return;
    const key = `${conversationId}:${userId}`;
    clearTimeout(typingTimers.get(key));
    typingTimers.delete(key);
    const isTyping = fields.is_typing === true;
    store.getState().setTyping(conversationId, userId, isTyping);
    if (isTyping) {
      typingTimers.set(
        key,
        setTimeout(() => {
          typingTimers.delete(key);
          store.getState().setTyping(conversationId, userId, false);
        }, TYPING_EXPIRY_MS),
      );
    }
  });

  const reaction = (add: boolean) => (fields: Record<string, unknown>) => {
    const messageId = text(fields.message_id);
    const userId = text(fields.user_id);
    const emoji = text(fields.emoji);
    if (messageId === null || userId === null || emoji === null) return;
    const state = store.getState();
    if (add) state.addReaction(messageId, userId, emoji);
    else state.removeReaction(messageId, userId, emoji);
  };
  on('reaction_added', reaction(true));
  on('reaction_removed', reaction(false));

  on('message_pinned', (fields) => {
    const messageId = text(fields.message_id);
    const conversationId = text(fields.conversation_id);
    if (messageId === null || conversationId === null) return;
    store.getState().addPinnedMessage({
      message_id: messageId,
      conversation_id: conversationId,
      pinned_by: text(fields.pinned_by) ?? '',
      pinned_at: text(fields.pinned_at) ?? new Date().toISOString(),
    });
  });

  on('message_unpinned', (fields) => {
    const messageId = text(fields.message_id);
    const conversationId = text(fields.conversation_id);
    if (messageId === null || conversationId === null) return;
    store.getState().removePinnedMessage(conversationId, messageId);
  });

  on('profile_updated', (fields) => {
    const user = fields.user as Partial<ChatUser> | null | undefined;
    if (typeof user?.id !== 'string') return;
    store.getState().cacheUsers([user as ChatUser]);
    void actions.reloadConversations();
  });

  on('presence_update', (fields) => {
    const userId = text(fields.user_id);
    const status = text(fields.status);
    if (userId !== null && status !== null) store.getState().updatePresence(userId, status);
  });

  return () => {
    for (const stop of stops) stop();
    for (const timer of typingTimers.values()) clearTimeout(timer);
    typingTimers.clear();
  };
}
