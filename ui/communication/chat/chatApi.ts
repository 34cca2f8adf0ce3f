import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type {
  ChatUser,
  Conversation,
  PinRecord,
  ReactionEntry,
  ReadReceipt,
  WireMessage,
} from './types';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const isConversation = (item: unknown): boolean =>
  typeof item === 'object' &&
  item !== null &&
  typeof (item as { id?: unknown }).id === 'string' &&
  Array.isArray((item as { members?: unknown }).members);

/** The chat's calls to the main API; every one goes through the window's REST client. */
export function chatApi(client: RestClient = windowApi) {
  return {
    listConversations: () => client.requestList<Conversation>('/conversations', {}, isConversation),

    createConversation: (body: {
      conversation_type: 'direct' | 'group';
      member_ids: string[];
      name?: string;
    }) => client.request<Conversation>('/conversations', { method: 'POST', body: json(body) }),

    /** Newest first; `before` is the id of the oldest message held. */
    listMessages: (conversationId: string, before?: string, limit?: number) => {
      const query = new URLSearchParams();
      if (before !== undefined) query.set('before', before);
      if (limit !== undefined) query.set('limit', String(limit));
      const text = query.toString();
      return client.requestList<WireMessage>(
        `/conversations/${segment(conversationId)}/messages${text === '' ? '' : `?${text}`}`,
      );
    },

    /** Reactions of many messages in one call; no call at all for no messages. */
    async listReactions(messageIds: string[]): Promise<Record<string, ReactionEntry[]>> {
      if (messageIds.length === 0) return {};
      const answer = await client.request(
        `/messages/reactions?ids=${messageIds.map(segment).join(',')}`,
      );
      return typeof answer === 'object' && answer !== null && !Array.isArray(answer)
        ? (answer as Record<string, ReactionEntry[]>)
        : {};
    },

    listReadReceipts: (messageId: string) =>
      client.requestList<ReadReceipt>(`/messages/${segment(messageId)}/read-receipts`),

    listPins: (conversationId: string) =>
      client.requestList<PinRecord>(`/conversations/${segment(conversationId)}/pins`),

    pinMessage: (conversationId: string, messageId: string) =>
      client.request(`/conversations/${segment(conversationId)}/pins`, {
        method: 'POST',
        body: json({ message_id: messageId }),
      }),

    unpinMessage: (conversationId: string, messageId: string) =>
      client.request(`/conversations/${segment(conversationId)}/pins/${segment(messageId)}`, {
        method: 'DELETE',
      }),

    listFavorites: () =>
      client.requestList<string>('/favorites', {}, (item) => typeof item === 'string'),

    addFavorite: (conversationId: string) =>
      client.request(`/favorites/${segment(conversationId)}`, { method: 'POST' }),

    removeFavorite: (conversationId: string) =>
      client.request(`/favorites/${segment(conversationId)}`, { method: 'DELETE' }),

    getUser: (userId: string) => client.request<ChatUser>(`/users/${segment(userId)}`),

    searchUsers: (text: string) =>
      client.requestList<ChatUser>(`/users/search?q=${encodeURIComponent(text)}`),

    uploadPreKeyBundle: (bundle: unknown) =>
      client.request('/keys/prekey-bundle', { method: 'POST', body: json(bundle) }),

    getPreKeyBundle: (userId: string) => client.request(`/keys/prekey-bundle/${segment(userId)}`),
  };
}

export type ChatApi = ReturnType<typeof chatApi>;
