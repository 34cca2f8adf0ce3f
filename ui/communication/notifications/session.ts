import { authStore } from '../../core/auth/authStore';
import { orgStore } from '../../core/orgs/orgStore';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { chatStore } from '../chat';
import { notificationChannelStore } from './channelStore';
import { playReminderChime } from './chime';
import { notificationsApi, type NotificationsApi } from './notificationsApi';
import {
  deliverReminder,
  registerNotificationHandlers,
  type NotificationHandlerDependencies,
} from './realtimeHandlers';
import { readFiredReminder } from './reminders';
import { claimReminder } from './shownOnce';
import { toastFeed } from './toastFeed';

/**
 * Shows the reminders of the organisation that fired while no window was open (the service keeps
 * them as fired until they are dismissed).
 */
export async function showMissedReminders(
  orgId: string,
  api: Pick<NotificationsApi, 'listReminders'>,
  deps: NotificationHandlerDependencies,
): Promise<void> {
  let fired;
  try {
    fired = await api.listReminders(orgId, 'fired');
  } catch (error) {
    console.warn('[Notifications] could not list fired reminders:', error);
    return;
  }
  for (const record of fired) {
    const reminder = readFiredReminder({ org_id: orgId, ...record, reminder_id: record.id });
    if (reminder !== null) await deliverReminder(reminder, deps, 'showing-window');
  }
}

/**
 * Runs the notification channel while the workspace is mounted: the active organisation's
 * channel, the realtime events, the toasts, and the reminders missed while the client was closed.
 */
export function startNotifications(): () => void {
  const api = notificationsApi();
  const channels = notificationChannelStore;
  const deps: NotificationHandlerDependencies = {
    channels,
    api,
    myId: () => authStore.getState().userId,
    claim: claimReminder,
    showTicket: (toast) => {
      toastFeed.getState().showTicket(toast);
    },
    showReminder: (reminder) => {
      toastFeed.getState().showReminder(reminder);
    },
    chime: playReminderChime,
  };
  const stopHandlers = registerNotificationHandlers(realtimeDispatcher, deps);
  const checkedForMissed = new Set<string>();
  let stopped = false;

  const activeOrgId = () => orgStore.getState().activeOrg?.id ?? null;
  const follow = async (orgId: string | null) => {
    if (orgId === null) {
      channels.getState().showChannel(null);
      return;
    }
    await channels.getState().loadNotificationChannel(orgId);
    if (stopped || checkedForMissed.has(orgId) || authStore.getState().userId === null) return;
    checkedForMissed.add(orgId);
    await showMissedReminders(orgId, api, deps);
  };

  let followedOrg: string | null | undefined;
  let followedUser = authStore.getState().userId;
  const onOrg = () => {
    const orgId = activeOrgId();
    if (orgId === followedOrg) return;
    followedOrg = orgId;
    void follow(orgId);
  };
  onOrg();
  const stopOrgs = orgStore.subscribe(onOrg);
  const stopAuth = authStore.subscribe((state) => {
    if (state.userId === followedUser) return;
    followedUser = state.userId;
    channels.getState().reset();
    checkedForMissed.clear();
    followedOrg = undefined;
    onOrg();
  });
  // The chat forgets everything when another user signs in: load the channel again.
  const stopChat = chatStore.subscribe((state, previous) => {
    if (state.notificationChannel !== null || previous.notificationChannel === null) return;
    const orgId = activeOrgId();
    if (orgId === null || channels.getState().getChannelId(orgId) === null) return;
    channels.getState().reset();
    void follow(orgId);
  });
  return () => {
    stopped = true;
    stopHandlers();
    stopOrgs();
    stopAuth();
    stopChat();
  };
}
