import {
  eventFields,
  HELPDESK_EVENT,
  type RealtimeDispatcher,
} from '../../core/realtime/dispatcher';
import type { Store } from '../../core/store/createStore';
import type { NotificationChannelState } from './channelStore';
import { readNotification } from './entries';
import type { NotificationsApi } from './notificationsApi';
import { readFiredReminder, reminderNotification } from './reminders';
import { ticketNotification, ticketToast, type TicketToast } from './ticketEvents';
import type { FiredReminder, NotificationBody } from './types';
import { isRecord, textOf } from './values';

export interface NotificationHandlerDependencies {
  channels: Store<NotificationChannelState>;
  api: Pick<NotificationsApi, 'dismissReminder'>;
  myId: () => string | null;
  /** True for the one window of the browser profile that shows this reminder. */
  claim: (reminderId: string) => Promise<boolean>;
  showTicket: (toast: TicketToast) => void;
  showReminder: (reminder: FiredReminder) => void;
  chime: () => void;
}

/**
 * Shows a due reminder in one window only (toast, chime, then dismissed on the service so it is
 * not shown again at the next start) and lists it in the channel: in every window that heard it
 * live (`listedBy` "every-window"), or only in the showing one; only the showing window records
 * the entry on the service.
 */
export async function deliverReminder(
  reminder: FiredReminder,
  deps: NotificationHandlerDependencies,
  listedBy: 'every-window' | 'showing-window',
): Promise<void> {
  const shown = await deps.claim(reminder.reminderId);
  const orgId = reminder.orgId;
  if (orgId !== null && (shown || listedBy === 'every-window')) {
    deps.channels
      .getState()
      .pushNotification(orgId, reminderNotification(reminder), { record: shown });
  }
  if (!shown) return;
  deps.showReminder(reminder);
  deps.chime();
  if (orgId === null) return;
  try {
    await deps.api.dismissReminder(orgId, reminder.reminderId);
  } catch (error) {
    console.warn('[Notifications] could not dismiss a reminder:', error);
  }
}

/** A notification object from an event, cleaned; null when it is no object. */
function pushedBody(value: unknown): NotificationBody | null {
  if (!isRecord(value)) return null;
  const shown = readNotification(JSON.stringify(value));
  if (shown === null) return null;
  return {
    notification_type: textOf(value.notification_type) ?? 'notification',
    title: shown.title,
    body: shown.body,
    severity: shown.severity,
    is_read: shown.isRead,
    ...(shown.icon === null ? {} : { icon: shown.icon }),
    ...(shown.action === null ? {} : { action: shown.action }),
    ...(shown.actorName === null ? {} : { actor_name: shown.actorName }),
  };
}

/**
 * Turns the notification events of the realtime channel into channel entries and toasts. Events
 * with missing or unreadable fields are dropped one by one. Answers the function that stops.
 */
export function registerNotificationHandlers(
  dispatcher: RealtimeDispatcher,
  deps: NotificationHandlerDependencies,
): () => void {
  const { channels, myId } = deps;
  const stops = [
    dispatcher.register('org_notification', (event) => {
      const fields = eventFields(event);
      const channelId = textOf(fields.channel_id);
      const id = textOf(fields.id);
      const body = pushedBody(fields.notification);
      if (channelId === null || id === null || body === null) return;
      const at = textOf(fields.created_at) ?? new Date().toISOString();
      channels.getState().receiveNotification(channelId, id, body, at);
    }),
    dispatcher.register('ticket_notify', (event) => {
      const fields = eventFields(event);
      const orgId = textOf(fields.org_id);
      const body = pushedBody(fields.notification);
      if (orgId === null || body === null) return;
      channels.getState().pushNotification(orgId, body);
    }),
    dispatcher.register('helpdesk_event', (event) => {
      const fields = eventFields(event);
      const pushed = ticketNotification(fields, myId());
      if (pushed === null) return;
      const eventId = textOf(fields.event_id);
      if (eventId === null) {
        channels.getState().pushNotification(pushed.orgId, pushed.notification);
        return;
      }
      // Every window lists it; the one that claims the event records it on the service.
      void deps.claim(`helpdesk:${eventId}`).then((mine) => {
        channels.getState().pushNotification(pushed.orgId, pushed.notification, { record: mine });
      });
    }),
    dispatcher.register('reminder_fired', (event) => {
      const reminder = readFiredReminder(eventFields(event), event);
      if (reminder !== null) void deliverReminder(reminder, deps, 'every-window');
    }),
  ];
  // The ticket toast follows the window event the dispatcher raises for every helpdesk event.
  const onHelpdesk = (event: Event) => {
    const detail: unknown = (event as CustomEvent<unknown>).detail;
    if (!isRecord(detail)) return;
    const toast = ticketToast(detail, myId());
    if (toast !== null) deps.showTicket(toast);
  };
  window.addEventListener(HELPDESK_EVENT, onHelpdesk);
  return () => {
    for (const stop of stops) stop();
    window.removeEventListener(HELPDESK_EVENT, onHelpdesk);
  };
}
