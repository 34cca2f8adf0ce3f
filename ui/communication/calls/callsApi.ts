import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type { ChatUser } from '../chat/types';
import type { NewScheduledCall, Reminder } from './meetings';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const hasId = (item: unknown): boolean =>
  typeof item === 'object' && item !== null && typeof (item as { id?: unknown }).id === 'string';

const reminders = (orgId: string): string => `/orgs/${segment(orgId)}/reminders`;

/** The Calls screen's calls to the main API, through the window's REST client. */
export function callsApi(client: RestClient = windowApi) {
  return {
    listPendingReminders: (orgId: string) =>
      client.requestList<Reminder>(`${reminders(orgId)}?status=pending`, {}, hasId),

    createReminder: (orgId: string, body: NewScheduledCall) =>
      client.request<Reminder>(reminders(orgId), { method: 'POST', body: json(body) }),

    deleteReminder: (orgId: string, reminderId: string) =>
      client.request(`${reminders(orgId)}/${segment(reminderId)}`, { method: 'DELETE' }),

    searchUsers: (text: string) =>
      client.requestList<ChatUser>(`/users/search?q=${encodeURIComponent(text)}`, {}, hasId),
  };
}

export type CallsApi = ReturnType<typeof callsApi>;
