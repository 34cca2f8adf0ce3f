import { api as windowApi } from '../../core/api/client';
import type { RestClient } from '../../core/api/restClient';
import { environment } from '../../core/env';

export interface PresenceEntry {
  user_id: string;
  status: string;
}

const isEntry = (item: unknown): item is PresenceEntry =>
  typeof item === 'object' &&
  item !== null &&
  typeof (item as PresenceEntry).user_id === 'string' &&
  typeof (item as PresenceEntry).status === 'string';

/**
 * The presence of many users at once. No ids, no request; an error answer or an unreadable one
 * counts as knowing nothing.
 */
export async function getBulkPresence(
  userIds: string[],
  client: Pick<RestClient, 'token'> = windowApi,
  base: string = environment.presenceBase,
): Promise<PresenceEntry[]> {
  if (userIds.length === 0) return [];
  try {
    const headers: Record<string, string> =
      client.token === null ? {} : { Authorization: `Bearer ${client.token}` };
    const response = await fetch(`${base}/bulk?user_ids=${userIds.join(',')}`, { headers });
    if (!response.ok) return [];
    const answer: unknown = await response.json();
    return Array.isArray(answer) ? answer.filter(isEntry) : [];
  } catch (error) {
    console.warn('[Presence] bulk load failed:', error);
    return [];
  }
}
