import { describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from '../../core/realtime/dispatcher';
import { createChatStore } from '../chat/chatStore';
import { createNotificationChannelStore } from './channelStore';
import { readNotification } from './entries';
import type { NotificationsApi } from './notificationsApi';
import {
  registerNotificationHandlers,
  type NotificationHandlerDependencies,
} from './realtimeHandlers';
import { showMissedReminders } from './session';

const ME = 'me';
const ORG = 'org-1';

async function setUp(claimed: boolean[] = [true]) {
  const chat = createChatStore();
  const api = {
    getChannel: vi.fn(() => Promise.resolve('chan-1')),
    listNotifications: vi.fn(() => Promise.resolve([])),
    postNotification: vi.fn(() => Promise.resolve(null)),
    dismissReminder: vi.fn(() => Promise.resolve({})),
  };
  const channels = createNotificationChannelStore({
    api: api as unknown as NotificationsApi,
    chat,
    myId: () => ME,
    activeOrgId: () => ORG,
    now: () => new Date(),
    newId: () => crypto.randomUUID(),
  });
  await channels.getState().loadNotificationChannel(ORG);
  const deps: NotificationHandlerDependencies = {
    channels,
    api,
    myId: () => ME,
    claim: vi.fn(() => Promise.resolve(claimed.shift() ?? false)),
    showTicket: vi.fn(),
    showReminder: vi.fn(),
    chime: vi.fn(),
  };
  const dispatcher = new RealtimeDispatcher(() => undefined);
  const stop = registerNotificationHandlers(dispatcher, deps);
  const titles = () =>
    (chat.getState().messages['chan-1'] ?? []).map(
      (entry) => readNotification(entry.plaintext)?.title,
    );
  return { chat, api, deps, dispatcher, stop, titles };
}

const helpdesk = (actor: string) => ({
  type: 'helpdesk_event',
  payload: {
    org_id: ORG,
    ticket_id: 't1',
    actor_id: actor,
    event_type: 'created',
    data: { title: 'VPN down', ticket_number: '7' },
  },
});

describe('notification events', () => {
  it('shows the toast for the user’s own ticket event without pushing it', async () => {
    const { dispatcher, deps, titles, stop } = await setUp();
    dispatcher.dispatch(helpdesk(ME));
    expect(deps.showTicket).toHaveBeenCalledTimes(1);
    expect(titles()).toEqual(['Welcome to Velmora']);

    dispatcher.dispatch(helpdesk('agent-2'));
    expect(deps.showTicket).toHaveBeenCalledTimes(2);
    expect(titles()).toEqual(['New ticket assigned: #7 VPN down', 'Welcome to Velmora']);
    stop();
    dispatcher.dispatch(helpdesk('agent-2'));
    expect(deps.showTicket).toHaveBeenCalledTimes(2);
  });

  it('records a ticket event once: only the window that claims its id posts it', async () => {
    const { dispatcher, api, titles, stop } = await setUp([true, false]);
    const event = helpdesk('agent-2');
    const withId = { ...event, payload: { ...event.payload, event_id: 'ev-1' } };
    dispatcher.dispatch(withId);
    dispatcher.dispatch(withId);
    await vi.waitFor(() => {
      expect(titles()).toHaveLength(3);
    });
    expect(api.postNotification).toHaveBeenCalledTimes(1);
    stop();
  });

  it('shows a fired reminder in one window only; the others list it without recording it', async () => {
    const { dispatcher, deps, api, titles, stop } = await setUp([true, false]);
    const fired = {
      type: 'reminder_fired',
      payload: { reminder_id: 'r1', org_id: ORG, title: 'Call the bank', action_tab: 'calls' },
    };
    dispatcher.dispatch(fired);
    await vi.waitFor(() => {
      expect(api.dismissReminder).toHaveBeenCalledWith(ORG, 'r1');
    });
    expect(deps.showReminder).toHaveBeenCalledWith({
      reminderId: 'r1',
      orgId: ORG,
      title: 'Call the bank',
      body: '',
      icon: 'Bell',
      severity: 'info',
      action: { label: 'Open', tab: 'calls' },
    });
    expect(deps.chime).toHaveBeenCalledTimes(1);
    expect(api.postNotification).toHaveBeenCalledTimes(1);

    // The same reminder again (another window claimed it): listed here, not shown or recorded.
    dispatcher.dispatch(fired);
    await vi.waitFor(() => {
      expect(titles()).toEqual(['Call the bank', 'Call the bank', 'Welcome to Velmora']);
    });
    expect(deps.showReminder).toHaveBeenCalledTimes(1);
    expect(api.postNotification).toHaveBeenCalledTimes(1);
    stop();
  });

  it('puts service notifications first, counts them unread and drops unreadable events', async () => {
    const { chat, dispatcher, titles, stop } = await setUp();
    const posted = {
      type: 'org_notification',
      payload: {
        id: 'n9',
        channel_id: 'chan-1',
        notification: { notification_type: 'billing', title: 'Invoice paid', action: { tab: 5 } },
        created_at: '2026-12-16T10:00:00Z',
      },
    };
    dispatcher.dispatch(posted);
    dispatcher.dispatch(posted);
    for (const payload of [null, { id: 'x', channel_id: 'chan-1', notification: 'text' }]) {
      dispatcher.dispatch({ type: 'org_notification', payload });
      dispatcher.dispatch({ type: 'ticket_notify', payload });
      dispatcher.dispatch({ type: 'reminder_fired', payload });
      dispatcher.dispatch({ type: 'helpdesk_event', payload });
    }
    expect(titles()).toEqual(['Invoice paid', 'Welcome to Velmora']);
    expect(chat.getState().unreadCounts['chan-1']).toBe(1);
    const newest = chat.getState().messages['chan-1']?.[0];
    expect(readNotification(newest?.plaintext ?? '')?.action).toBeNull();
    stop();
  });

  it('shows reminders missed while closed, each once, and lists only those it showed', async () => {
    const { deps, api, titles, stop } = await setUp([true, false]);
    const listReminders = vi.fn(() =>
      Promise.resolve([
        { id: 'r1', title: 'Missed one', org_id: ORG },
        { id: 'r2', title: 'Shown elsewhere' },
      ]),
    );
    await showMissedReminders(ORG, { listReminders }, deps);
    expect(listReminders).toHaveBeenCalledWith(ORG, 'fired');
    expect(deps.showReminder).toHaveBeenCalledTimes(1);
    expect(deps.showReminder).toHaveBeenCalledWith(expect.objectContaining({ reminderId: 'r1' }));
    expect(api.dismissReminder).toHaveBeenCalledWith(ORG, 'r1');
    expect(api.dismissReminder).toHaveBeenCalledTimes(1);
    expect(titles()).toEqual(['Missed one', 'Welcome to Velmora']);
    stop();
  });
});
