import { authStore } from '../../core/auth/authStore';
import { orgStore } from '../../core/orgs/orgStore';
import { createStore, type Store } from '../../core/store/createStore';
import { chatStore, type ChatMessage, type ChatState, type Conversation } from '../chat';
import { bodyFromService, fallbackChannelId, notificationEntry, WELCOME } from './entries';
import { notificationsApi, type NotificationsApi } from './notificationsApi';
import type { NotificationBody } from './types';

export interface NotificationChannelState {
  /** Organisation id → its channel's conversation id. */
  channelIds: Record<string, string>;
  /** Per organisation: its channel is being looked up. */
  loading: Record<string, boolean>;
  /** Per channel: its notifications have been asked for (until refreshed). */
  fetched: Record<string, boolean>;

  /** Looks the organisation's channel up once, then loads its notifications. */
  loadNotificationChannel: (orgId: string) => Promise<void>;
  /** Loads the channel's notifications, once until `refreshNotifications`. */
  loadNotifications: (orgId: string) => Promise<void>;
  refreshNotifications: (orgId: string) => Promise<void>;
  getChannelId: (orgId: string) => string | null;
  /**
   * Adds a notification at the front of the organisation's channel and records it for the
   * signed-in user on the service (unless `record` is false). Nothing while the channel is unknown.
   */
  pushNotification: (
    orgId: string,
    notification: Omit<NotificationBody, 'is_read'>,
    options?: { record?: boolean },
  ) => void;
  /** Puts a notification the service posted at the top of a channel; false when it was there. */
  receiveNotification: (
    channelId: string,
    id: string,
    notification: NotificationBody,
    createdAt: string,
  ) => boolean;
  /** Shows the organisation's channel (when known) among the conversations, or none. */
  showChannel: (orgId: string | null) => void;
  /** Forgets every channel (another user, or the chat was emptied). */
  reset: () => void;
}

export interface ChannelDependencies {
  api: NotificationsApi;
  chat: Store<ChatState>;
  myId: () => string | null;
  activeOrgId: () => string | null;
  now: () => Date;
  newId: () => string;
}

const channelConversation = (id: string, at: string): Conversation => ({
  id,
  conversation_type: 'notification',
  name: 'Notifications',
  members: [],
  updated_at: at,
});

export function createNotificationChannelStore(
  deps: ChannelDependencies,
): Store<NotificationChannelState> {
  const { api, chat } = deps;
  return createStore<NotificationChannelState>((set, get) => {
    // A reset makes every answer still on its way stale.
    let generation = 0;
    const nowIso = () => deps.now().toISOString();

    const welcomeEntry = (channelId: string): ChatMessage =>
      notificationEntry(channelId, deps.newId(), WELCOME, nowIso(), 0);

    const raiseUnread = (channelId: string) => {
      if (chat.getState().activeConversationId !== channelId) {
        chat.getState().incrementUnread(channelId);
      }
    };

    return {
      channelIds: {},
      loading: {},
      fetched: {},

      async loadNotificationChannel(orgId) {
        get().showChannel(deps.activeOrgId());
        if (get().channelIds[orgId] !== undefined || get().loading[orgId] === true) return;
        const started = generation;
        set({ loading: { ...get().loading, [orgId]: true } });
        let channelId: string;
        try {
          channelId = await api.getChannel(orgId);
        } catch (error) {
          console.warn('[Notifications] channel look-up failed, using a local channel:', error);
          channelId = fallbackChannelId(orgId);
        }
        if (started !== generation) return;
        set({
          channelIds: { ...get().channelIds, [orgId]: channelId },
          loading: { ...get().loading, [orgId]: false },
        });
        get().showChannel(deps.activeOrgId());
        await get().loadNotifications(orgId);
      },

      async loadNotifications(orgId) {
        const channelId = get().channelIds[orgId];
        if (channelId === undefined || get().fetched[channelId] === true) return;
        const started = generation;
        set({ fetched: { ...get().fetched, [channelId]: true } });
        try {
          const list = await api.listNotifications(orgId);
          if (started !== generation) return;
          const entries = list.map((item, index) =>
            notificationEntry(
              channelId,
              item.id,
              bodyFromService(item),
              item.created_at ?? nowIso(),
              index,
            ),
          );
          chat
            .getState()
            .setMessages(channelId, entries.length ? entries : [welcomeEntry(channelId)]);
        } catch (error) {
          console.error('[Notifications] Failed to load notifications:', error);
          if (started !== generation) return;
          if ((chat.getState().messages[channelId] ?? []).length === 0) {
            chat.getState().setMessages(channelId, [welcomeEntry(channelId)]);
          }
        }
      },

      async refreshNotifications(orgId) {
        const channelId = get().channelIds[orgId];
        if (channelId === undefined) return;
        set({ fetched: { ...get().fetched, [channelId]: false } });
        await get().loadNotifications(orgId);
      },

      getChannelId: (orgId) => get().channelIds[orgId] ?? null,

      pushNotification(orgId, notification, options) {
        const channelId = get().channelIds[orgId];
        if (channelId === undefined) return;
        const entryId = deps.newId();
        const held = chat.getState().messages[channelId] ?? [];
        const body: NotificationBody = { ...notification, is_read: false };
        const entry = notificationEntry(channelId, entryId, body, nowIso(), held.length);
        chat.getState().setMessages(channelId, [entry, ...held]);
        raiseUnread(channelId);
        const userId = deps.myId();
        if (userId === null || options?.record === false) return;
        api
          .postNotification(orgId, {
            user_id: userId,
            notification_type: notification.notification_type,
            title: notification.title,
            body: notification.body ?? '',
            ...(notification.icon === undefined ? {} : { icon: notification.icon }),
            ...(notification.severity === undefined ? {} : { severity: notification.severity }),
            ...(notification.action === undefined
              ? {}
              : {
                  action_label: notification.action.label,
                  action_tab: notification.action.tab,
                  ...(notification.action.params === undefined
                    ? {}
                    : { action_params: notification.action.params }),
                }),
            ...(notification.actor_name === undefined
              ? {}
              : { actor_name: notification.actor_name }),
          })
          .then((storedId) => {
            // The service's id, so that marking the entry read later reaches the stored one.
            if (storedId !== null)
              chat.getState().updateMessage(channelId, entryId, { id: storedId });
          })
          .catch((error: unknown) => {
            console.warn('[Notifications] could not record a notification:', error);
          });
      },

      receiveNotification(channelId, id, notification, createdAt) {
        const held = chat.getState().messages[channelId] ?? [];
        if (held.some((entry) => entry.id === id)) return false;
        // Newest first, like the service's list and the entries this window pushes.
        const entry = notificationEntry(channelId, id, notification, createdAt, held.length);
        chat.getState().setMessages(channelId, [entry, ...held]);
        raiseUnread(channelId);
        return true;
      },

      showChannel(orgId) {
        const channelId = orgId === null ? undefined : get().channelIds[orgId];
        const current = chat.getState().notificationChannel;
        if (channelId === undefined) {
          // No other organisation's entries while this one's channel is looked up.
          if (current !== null) chat.getState().setNotificationChannel(null);
          return;
        }
        if (current?.id === channelId) return;
        chat.getState().setNotificationChannel(channelConversation(channelId, nowIso()));
      },

      reset() {
        generation += 1;
        set({ channelIds: {}, loading: {}, fetched: {} });
      },
    };
  });
}

/** The window's notification channel store. */
export const notificationChannelStore = createNotificationChannelStore({
  api: notificationsApi(),
  chat: chatStore,
  myId: () => authStore.getState().userId,
  activeOrgId: () => orgStore.getState().activeOrg?.id ?? null,
  now: () => new Date(),
  newId: () => crypto.randomUUID(),
});

/** Adds a notification to the organisation's channel and records it for the signed-in user. */
export function pushNotification(
  orgId: string,
  notification: Omit<NotificationBody, 'is_read'>,
): void {
  notificationChannelStore.getState().pushNotification(orgId, notification);
}

/** The organisation's notification channel id, once it is known. */
export function getChannelId(orgId: string): string | null {
  return notificationChannelStore.getState().getChannelId(orgId);
}
