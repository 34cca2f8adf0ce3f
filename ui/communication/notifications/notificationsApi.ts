import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type { NewReminder, Reminder, ServiceNotification } from './types';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const hasId = (item: unknown): boolean =>
  typeof item === 'object' && item !== null && typeof (item as { id?: unknown }).id === 'string';

const org = (orgId: string): string => `/orgs/${segment(orgId)}`;

/** What the client posts to record a notification for a user. */
export interface NotificationPost {
  user_id: string;
  notification_type: string;
  title: string;
  body: string;
  icon?: string;
  severity?: string;
  action_label?: string;
  action_tab?: string;
  action_params?: Record<string, unknown>;
  actor_name?: string;
}

/** The notification centre's and the reminders' calls to the main API. */
export function notificationsApi(client: RestClient = windowApi) {
  return {
    getChannel: async (orgId: string): Promise<string> => {
      const answer = await client.request<{ conversation_id?: unknown }>(
        `${org(orgId)}/notification-channel`,
      );
      if (typeof answer.conversation_id !== 'string' || answer.conversation_id === '') {
        throw new Error('The service named no notification channel');
      }
      return answer.conversation_id;
    },

    listNotifications: (orgId: string) =>
      client.requestList<ServiceNotification>(`${org(orgId)}/notifications`, {}, hasId),

    /** Records a notification; answers the stored one's id when the service names it. */
    postNotification: async (orgId: string, body: NotificationPost): Promise<string | null> => {
      const answer = await client.request<{ id?: unknown }>(`${org(orgId)}/notifications`, {
        method: 'POST',
        body: json(body),
      });
      return typeof answer.id === 'string' && answer.id !== '' ? answer.id : null;
    },

    markRead: (orgId: string, notificationId: string) =>
      client.request(`${org(orgId)}/notifications/${segment(notificationId)}/read`, {
        method: 'POST',
      }),

    markAllRead: (orgId: string) =>
      client.request(`${org(orgId)}/notifications/read-all`, { method: 'POST' }),

    listReminders: (orgId: string, status: 'pending' | 'fired') =>
      client.requestList<Reminder>(`${org(orgId)}/reminders?status=${status}`, {}, hasId),

    createReminder: (orgId: string, body: NewReminder) =>
      client.request<Reminder>(`${org(orgId)}/reminders`, { method: 'POST', body: json(body) }),

    deleteReminder: (orgId: string, reminderId: string) =>
      client.request(`${org(orgId)}/reminders/${segment(reminderId)}`, { method: 'DELETE' }),

    dismissReminder: (orgId: string, reminderId: string) =>
      client.request(`${org(orgId)}/reminders/${segment(reminderId)}/dismiss`, {
        method: 'POST',
      }),
  };
}

export type NotificationsApi = ReturnType<typeof notificationsApi>;
