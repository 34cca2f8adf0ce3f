import { authStore } from '../../core/auth/authStore';
import { realtime } from '../../core/realtime/channel';
import type { RealtimeEvent } from '../../core/realtime/realtimeChannel';
import type { Store } from '../../core/store/createStore';
import { messageTypeForFile, readAttachment } from './bodies';
import { chatApi, type ChatApi } from './chatApi';
import { chatStore, type ChatState } from './chatStore';
import { encodeBody, readWireMessage } from './codec';
import { uploadWithProgress } from './upload';
import type { AttachmentDescriptor, ChatMessage, Conversation, LocationBody } from './types';

/** What the user sees when the realtime channel is down and nothing could be sent. */
export const NOT_CONNECTED = 'Not connected';

export class NotConnectedError extends Error {
  constructor() {
    super(NOT_CONNECTED);
    this.name = 'NotConnectedError';
  }
}

/** A file waiting in the composer; once sent it is never sent again. */
export interface QueuedFile {
  key: string;
  file: File;
  /** 0 to 1 while uploading. */
  progress: number | null;
  /** Kept after a successful upload, so a retry does not upload again. */
  descriptor: AttachmentDescriptor | null;
  sent: boolean;
}

export interface ChatDependencies {
  store: Store<ChatState>;
  api: ChatApi;
  send: (message: RealtimeEvent) => boolean;
  upload: (file: File, onProgress: (fraction: number) => void) => Promise<AttachmentDescriptor>;
  myId: () => string | null;
  now: () => Date;
  /** Whether the user can see this window now (visible and focused). */
  isWatching: () => boolean;
}

/** Page size of a conversation's history. */
export const HISTORY_PAGE = 50;

function windowIsWatched(): boolean {
  return document.visibilityState === 'visible' && document.hasFocus();
}

export function createChatActions(deps: ChatDependencies) {
  const { store, api } = deps;
  const lastMarked = new Map<string, string>();

  const sendOrFail = (type: string, payload: Record<string, unknown>): void => {
    if (!deps.send({ type, payload })) throw new NotConnectedError();
  };

  const sendBody = (
    conversationId: string,
    messageType: string,
    body: string,
    replyTo?: string,
  ) => {
    sendOrFail('send_message', {
      conversation_id: conversationId,
      message_type: messageType,
      ciphertext: encodeBody(body),
      ...(replyTo === undefined ? {} : { reply_to_id: replyTo }),
    });
  };

  const decodeList = (wire: unknown[]): ChatMessage[] =>
    wire.map(readWireMessage).filter((message): message is ChatMessage => message !== null);

  async function loadReactions(messages: ChatMessage[]): Promise<void> {
    if (messages.length === 0) return;
    try {
      const answer = await api.listReactions(messages.map((message) => message.id));
      for (const [messageId, list] of Object.entries(answer)) {
        if (Array.isArray(list)) store.getState().setReactions(messageId, list);
      }
    } catch (error) {
      console.error('Failed to load reactions:', error);
    }
  }

  return {
    /** Sends a text; throws `NotConnectedError` when the channel dropped it. */
    sendText(conversationId: string, text: string, replyToId?: string): void {
      sendBody(conversationId, 'text', text, replyToId);
    },

    sendLocation(conversationId: string, location: LocationBody): void {
      sendBody(conversationId, 'text', JSON.stringify(location));
    },

    sendContact(conversationId: string, name: string, reach: string): void {
      sendBody(conversationId, 'text', `👤 Contact: ${name}\n${reach}`);
    },

    /**
     * Uploads and sends each queued file in order, marking each one sent as it goes; files sent
     * before a failure stay marked, so trying again sends only the rest. Rejects with the first
     * failure (an upload error, or `NotConnectedError`).
     */
    async sendFiles(
      conversationId: string,
      queue: QueuedFile[],
      onChange: (item: QueuedFile) => void,
    ): Promise<void> {
      for (const item of queue) {
        if (item.sent) continue;
        if (item.descriptor === null) {
          try {
            const descriptor = await deps.upload(item.file, (fraction) => {
              item.progress = fraction;
              onChange(item);
            });
            item.descriptor = descriptor;
          } catch (error) {
            console.error('Upload failed:', error);
            item.progress = null;
            onChange(item);
            throw error;
          }
        }
        sendBody(
          conversationId,
          messageTypeForFile(item.descriptor.mime_type),
          JSON.stringify(item.descriptor),
        );
        item.sent = true;
        onChange(item);
      }
    },

    /** Saves an edit; false when there is nothing to save (blank, or the same text). */
    editMessage(conversationId: string, message: ChatMessage, text: string): boolean {
      if (text.trim() === '' || text === message.plaintext) return false;
      sendOrFail('edit_message', { message_id: message.id, ciphertext: encodeBody(text) });
      store.getState().updateMessage(conversationId, message.id, {
        plaintext: text,
        ciphertext: encodeBody(text),
        updated_at: deps.now().toISOString(),
      });
      return true;
    },

    deleteMessage(conversationId: string, messageId: string): void {
      sendOrFail('delete_message', { message_id: messageId });
      store.getState().removeMessage(conversationId, messageId);
    },

    /** Adds or removes the user's reaction; the store follows the service's event. */
    toggleReaction(messageId: string, emoji: string): void {
      const me = deps.myId();
      const reacted =
        me !== null && (store.getState().reactions[messageId]?.[emoji]?.has(me) ?? false);
      sendOrFail(reacted ? 'remove_reaction' : 'add_reaction', { message_id: messageId, emoji });
    },

    pin(conversationId: string, messageId: string): void {
      sendOrFail('pin_message', { message_id: messageId, conversation_id: conversationId });
      store.getState().addPinnedMessage({
        message_id: messageId,
        conversation_id: conversationId,
        pinned_by: deps.myId() ?? '',
        pinned_at: deps.now().toISOString(),
      });
      api.pinMessage(conversationId, messageId).catch((error: unknown) => {
        console.warn('Pin API not available yet:', error);
      });
    },

    unpin(conversationId: string, messageId: string): void {
      sendOrFail('unpin_message', { message_id: messageId, conversation_id: conversationId });
      store.getState().removePinnedMessage(conversationId, messageId);
      api.unpinMessage(conversationId, messageId).catch((error: unknown) => {
        console.warn('Unpin API not available yet:', error);
      });
    },

    /**
     * Tells the service the user has read the open conversation up to its last message: only
     * for a last message from someone else that was not marked already, and only while the user
     * can see the window.
     */
    markRead(conversationId: string): void {
      const list = store.getState().messages[conversationId];
      const last = list?.[list.length - 1];
      if (last === undefined || last.sender_id === deps.myId()) return;
      if (lastMarked.get(conversationId) === last.id || !deps.isWatching()) return;
      if (
        deps.send({
          type: 'mark_read',
          payload: { conversation_id: conversationId, up_to_message_id: last.id },
        })
      ) {
        lastMarked.set(conversationId, last.id);
      }
    },

    markDelivered(messageId: string): void {
      deps.send({ type: 'mark_delivered', payload: { message_ids: [messageId] } });
    },

    typing(conversationId: string, isTyping: boolean): void {
      deps.send({
        type: 'typing',
        payload: { conversation_id: conversationId, is_typing: isTyping },
      });
    },

    async toggleFavorite(conversationId: string): Promise<void> {
      const state = store.getState();
      const wasFavorite = state.isFavorite(conversationId);
      state.toggleFavorite(conversationId);
      try {
        if (wasFavorite) await api.removeFavorite(conversationId);
        else await api.addFavorite(conversationId);
      } catch (error) {
        store.getState().toggleFavorite(conversationId);
        console.error('Failed to toggle favorite:', error);
      }
    },

    /** Reloads the conversation list, then caches members it does not know yet. */
    async reloadConversations(): Promise<Conversation[] | null> {
      try {
        const list = await api.listConversations();
        store.getState().setConversations(list);
        await this.cacheUnknownMembers(list);
        return list;
      } catch (error) {
        console.error('Failed to load conversations:', error);
        return null;
      }
    },

    /** Fetches the users of these conversations that are not cached; failures are dropped. */
    async cacheUnknownMembers(list: Conversation[]): Promise<string[]> {
      const me = deps.myId();
      const known = store.getState().users;
      const ids = new Set<string>();
      for (const conversation of list) {
        for (const member of conversation.members) {
          if (member.user_id !== me && known[member.user_id] === undefined) ids.add(member.user_id);
        }
      }
      const answers = await Promise.allSettled([...ids].map((id) => api.getUser(id)));
      store
        .getState()
        .cacheUsers(
          answers.flatMap((answer) =>
            answer.status === 'fulfilled' && typeof answer.value.id === 'string'
              ? [answer.value]
              : [],
          ),
        );
      return [...ids];
    },

    /** The direct conversation with a user (the service answers the existing one if any). */
    async openDirect(userId: string): Promise<Conversation> {
      return api.createConversation({ conversation_type: 'direct', member_ids: [userId] });
    },

    /**
     * Loads the newest page of a conversation. Messages that arrived by event while the answer
     * was on its way are kept; an answer for a conversation the user has left is dropped.
     */
    async openConversation(conversationId: string, stillWanted: () => boolean): Promise<void> {
      const heldBefore = new Set(
        (store.getState().messages[conversationId] ?? []).map((message) => message.id),
      );
      let wire: unknown[];
      try {
        wire = await api.listMessages(conversationId, undefined, HISTORY_PAGE);
      } catch (error) {
        console.error('Failed to load messages:', error);
        return;
      }
      if (!stillWanted()) return;
      const loaded = decodeList(wire).reverse();
      const loadedIds = new Set(loaded.map((message) => message.id));
      const arrived = (store.getState().messages[conversationId] ?? []).filter(
        (message) => !heldBefore.has(message.id) && !loadedIds.has(message.id),
      );
      store.getState().setMessages(conversationId, [...loaded, ...arrived]);
      await loadReactions(loaded);
      if (!stillWanted()) return;
      try {
        const pins = await api.listPins(conversationId);
        if (stillWanted()) store.getState().setPinnedMessages(conversationId, pins);
      } catch (error) {
        console.warn('Failed to load pins:', error);
      }
    },

    /**
     * Loads the page before the oldest message held. Answers how many messages it added (0 at
     * the start of the conversation).
     */
    async loadOlder(conversationId: string): Promise<number> {
      const held = store.getState().messages[conversationId] ?? [];
      const oldest = held[0];
      if (oldest === undefined) return 0;
      const wire = await api.listMessages(conversationId, oldest.id, HISTORY_PAGE * 4);
      const current = store.getState().messages[conversationId] ?? [];
      const ids = new Set(current.map((message) => message.id));
      const older = decodeList(wire)
        .reverse()
        .filter((message) => !ids.has(message.id));
      if (older.length === 0) return 0;
      store.getState().setMessages(conversationId, [...older, ...current]);
      await loadReactions(older);
      return older.length;
    },

    /** Whether a descriptor body in a message names a file (for copy and export). */
    attachmentOf: (message: ChatMessage) => readAttachment(message.plaintext),
  };
}

export type ChatActions = ReturnType<typeof createChatActions>;

/** The window's chat actions, on its store, REST client and realtime channel. */
export const chatActions = createChatActions({
  store: chatStore,
  api: chatApi(),
  send: (message) => realtime.send(message),
  upload: (file, onProgress) => uploadWithProgress(file, onProgress),
  myId: () => authStore.getState().userId,
  now: () => new Date(),
  isWatching: windowIsWatched,
});
