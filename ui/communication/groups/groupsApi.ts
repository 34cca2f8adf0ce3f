import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import type { UserRecord } from '../../core/api/types';

/** The roles a manager can give; nobody is made owner. */
export type AssignableRole = 'admin' | 'member';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);
const conversationPath = (id: string): string => `/conversations/${segment(id)}`;

/** The calls that change a group and the user's own picture; all through the window's REST client. */
export function groupsApi(client: RestClient = windowApi) {
  return {
    rename: (conversationId: string, name: string) =>
      client.request(conversationPath(conversationId), { method: 'PUT', body: json({ name }) }),

    setPicture: (conversationId: string, avatarUrl: string) =>
      client.request(conversationPath(conversationId), {
        method: 'PUT',
        body: json({ avatar_url: avatarUrl }),
      }),

    addMember: (conversationId: string, userId: string) =>
      client.request(`${conversationPath(conversationId)}/members`, {
        method: 'POST',
        body: json({ user_id: userId }),
      }),

    setRole: (conversationId: string, userId: string, role: AssignableRole) =>
      client.request(`${conversationPath(conversationId)}/members/${segment(userId)}/role`, {
        method: 'PUT',
        body: json({ role }),
      }),

    removeMember: (conversationId: string, userId: string) =>
      client.request(`${conversationPath(conversationId)}/members/${segment(userId)}`, {
        method: 'DELETE',
      }),

    setMyPicture: (avatarUrl: string): Promise<UserRecord> =>
      client.updateMe({ avatar_url: avatarUrl }),

    getMe: (): Promise<UserRecord> => client.getMe(),
  };
}

export type GroupsApi = ReturnType<typeof groupsApi>;
