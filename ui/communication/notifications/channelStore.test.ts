import { describe, expect, it, vi } from 'vitest';
import { createChatStore } from '../chat/chatStore';
import { createNotificationChannelStore } from './channelStore';
import { readNotification } from './entries';
import type { NotificationsApi } from './notificationsApi';
import type { ServiceNotification } from './types';

const ORG = 'org-1';
const NOW = new Date('2026-12-16T09:00:00.000Z');

function setUp(api: Partial<NotificationsApi> = {}, myId: string | null = 'me') {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  const chat = createChatStore();
  let ids = 0;
  const fullApi = {
    getChannel: vi.fn(() => Promise.resolve('chan-1')),
    listNotifications: vi.fn(() => Promise.resolve([] as ServiceNotification[])),
    postNotification: vi.fn(() => Promise.resolve<string | null>('stored-1')),
    ...api,
  } as unknown as NotificationsApi;
  const store = createNotificationChannelStore({
    api: fullApi,
    chat,
    myId: () => myId,
    activeOrgId: () => ORG,
    now: () => NOW,
    newId: () => `local-${String((ids += 1))}`,
  });
  const shown = (channelId: string) =>
    (chat.getState().messages[channelId] ?? []).map((entry) => ({
      id: entry.id,
      ...readNotification(entry.plaintext),
    }));
  return { chat, store, api: fullApi, shown };
}

describe('notification channel', () => {
  it('falls back to a local channel with the welcome entry when the service cannot help', async () => {
    const { chat, store, shown } = setUp({
      getChannel: vi.fn(() => Promise.reject(new Error('HTTP 500'))),
      listNotifications: vi.fn(() => Promise.reject(new Error('HTTP 500'))),
    });
    await store.getState().loadNotificationChannel(ORG);

    expect(store.getState().getChannelId(ORG)).toBe('notif-channel-org-1');
    expect(chat.getState().conversations[0]).toMatchObject({
      id: 'notif-channel-org-1',
      conversation_type: 'notification',
    });
    expect(shown('notif-channel-org-1')).toEqual([
      expect.objectContaining({
        title: 'Welcome to Velmora',
        body: "Your organization notification channel is ready. You'll receive ticket updates and important alerts here.",
        icon: 'Sparkles',
        severity: 'success',
      }),
    ]);
    const [entry] = chat.getState().messages['notif-channel-org-1'] ?? [];
    expect(entry).toMatchObject({ sender_id: 'system', message_type: 'notification' });
  });

  it('keeps the service order and reads defaults, and keeps entries when a refresh fails', async () => {
    const listNotifications = vi.fn(() =>
      Promise.resolve<ServiceNotification[]>([
        { id: 'n2', title: 'Invoice due', severity: 'loud', action_tab: 'billing' },
        { id: 'n1', title: 'Old news', is_read: true, created_at: '2026-12-01T08:00:00Z' },
      ]),
    );
    const { store, shown, api } = setUp({ listNotifications });
    await store.getState().loadNotificationChannel(ORG);
    await store.getState().loadNotifications(ORG);
    expect(api.listNotifications).toHaveBeenCalledTimes(1);
    expect(shown('chan-1')).toEqual([
      expect.objectContaining({
        id: 'n2',
        severity: 'info',
        isRead: false,
        action: { label: 'View', tab: 'billing' },
      }),
      expect.objectContaining({ id: 'n1', isRead: true, action: null }),
    ]);

    listNotifications.mockRejectedValueOnce(new Error('HTTP 503'));
    await store.getState().refreshNotifications(ORG);
    expect(shown('chan-1').map((entry) => entry.id)).toEqual(['n2', 'n1']);
  });

  it('pushes to the front, counts it unread, records it and takes the stored id', async () => {
    const { chat, store, api, shown } = setUp();
    await store.getState().loadNotificationChannel(ORG);
    store.getState().pushNotification(ORG, {
      notification_type: 'ticket_created',
      title: 'New ticket',
      severity: 'warning',
      action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't1' } },
    });

    expect(shown('chan-1')[0]).toMatchObject({ id: 'local-2', title: 'New ticket', isRead: false });
    expect(chat.getState().unreadCounts['chan-1']).toBe(1);
    expect(api.postNotification).toHaveBeenCalledWith(ORG, {
      user_id: 'me',
      notification_type: 'ticket_created',
      title: 'New ticket',
      body: '',
      severity: 'warning',
      action_label: 'View Ticket',
      action_tab: 'helpdesk',
      action_params: { ticketId: 't1' },
    });
    await vi.waitFor(() => {
      expect(shown('chan-1')[0]?.id).toBe('stored-1');
    });

    // Unknown channel: nothing; open channel: no unread count.
    store.getState().pushNotification('other-org', { notification_type: 'x', title: 'x' });
    chat.getState().setActiveConversation('chan-1');
    store
      .getState()
      .pushNotification(ORG, { notification_type: 'y', title: 'y' }, { record: false });
    expect(chat.getState().unreadCounts['chan-1']).toBe(1);
    expect(api.postNotification).toHaveBeenCalledTimes(1);
    chat.getState().setActiveConversation(null);
  });

  it('ignores answers that arrive after a reset', async () => {
    let answer: (id: string) => void = () => undefined;
    const { chat, store } = setUp({
      getChannel: vi.fn(
        () =>
          new Promise<string>((resolve) => {
            answer = resolve;
          }),
      ),
    });
    const loading = store.getState().loadNotificationChannel(ORG);
    store.getState().reset();
    answer('chan-late');
    await loading;
    expect(store.getState().channelIds).toEqual({});
    expect(chat.getState().notificationChannel).toBeNull();
  });
});
