import { api as windowApi } from '../../../core/api/client';
import { buildQuery } from '../../../core/api/query';
import type { RestClient } from '../../../core/api/restClient';
import type {
  EmailAttachment,
  EmailMessage,
  EmailThread,
  InternalNote,
  ThreadQuery,
} from '../types';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const hasId = (item: unknown): boolean =>
  typeof item === 'object' && item !== null && typeof (item as { id?: unknown }).id === 'string';

const org = (orgId: string): string => `/mail/orgs/${segment(orgId)}`;
const thread = (orgId: string, threadId: string): string =>
  `${org(orgId)}/threads/${segment(threadId)}`;

/** The query of a thread list load; each criterion only when it is set. */
export function threadListQuery(query: ThreadQuery): string {
  return buildQuery([
    ['account_id', query.accountId],
    ['folder', query.folder],
    ['is_unread', query.isUnread === true ? 'true' : query.isUnread === false ? 'false' : null],
    ['search', query.search?.trim() === '' ? null : query.search],
    ['limit', query.limit],
    ['offset', query.offset],
  ]);
}

/** The Mail screen's calls about threads, messages and notes, through the window's REST client. */
export function mailApi(client: RestClient = windowApi) {
  const post = (path: string) => client.request(path, { method: 'POST' });
  return {
    listThreads: (orgId: string, query: ThreadQuery = {}) =>
      client.requestList<EmailThread>(`${org(orgId)}/threads${threadListQuery(query)}`, {}, hasId),

    getThread: async (orgId: string, threadId: string): Promise<EmailThread> => {
      const answer = await client.request<EmailThread>(thread(orgId, threadId));
      if (!hasId(answer)) throw new Error('The service sent a thread this screen cannot read');
      return answer;
    },

    listMessages: (
      orgId: string,
      threadId: string,
      page: { limit?: number; offset?: number } = {},
    ) =>
      client.requestList<EmailMessage>(
        `${thread(orgId, threadId)}/messages${buildQuery([
          ['limit', page.limit],
          ['offset', page.offset],
        ])}`,
        {},
        hasId,
      ),

    star: (orgId: string, threadId: string) => post(`${thread(orgId, threadId)}/star`),
    markRead: (orgId: string, threadId: string) => post(`${thread(orgId, threadId)}/read`),
    markUnread: (orgId: string, threadId: string) => post(`${thread(orgId, threadId)}/unread`),
    archive: (orgId: string, threadId: string) => post(`${thread(orgId, threadId)}/archive`),
    deleteThread: (orgId: string, threadId: string) =>
      client.request(thread(orgId, threadId), { method: 'DELETE' }),

    setStatus: (orgId: string, threadId: string, status: string) =>
      client.request(`${thread(orgId, threadId)}/status`, {
        method: 'PUT',
        body: json({ status }),
      }),

    setLabels: (orgId: string, threadId: string, labels: string[]) =>
      client.request(`${thread(orgId, threadId)}/labels`, {
        method: 'PUT',
        body: json({ labels }),
      }),

    assign: (orgId: string, threadId: string, body: Record<string, unknown>) =>
      client.request(`${thread(orgId, threadId)}/assign`, { method: 'POST', body: json(body) }),

    listComments: (orgId: string, threadId: string) =>
      client.requestList<InternalNote>(`${thread(orgId, threadId)}/comments`, {}, hasId),

    addComment: async (orgId: string, threadId: string, body: string): Promise<InternalNote> => {
      const answer = await client.request<InternalNote>(`${thread(orgId, threadId)}/comments`, {
        method: 'POST',
        body: json({ body }),
      });
      if (!hasId(answer)) throw new Error('The service sent a note this screen cannot read');
      return answer;
    },

    unreadCount: async (orgId: string): Promise<number> => {
      const answer = await client.request<{ unread_count?: unknown }>(`${org(orgId)}/unread`);
      const count = answer.unread_count;
      return typeof count === 'number' && Number.isFinite(count) ? Math.max(0, count) : 0;
    },

    listAttachments: (orgId: string, messageId: string) =>
      client.requestList<EmailAttachment>(
        `${org(orgId)}/messages/${segment(messageId)}/attachments`,
        {},
        hasId,
      ),

    /** Where an attachment is fetched from; it needs the bearer token. */
    attachmentDownloadUrl: (orgId: string, attachmentId: string): string =>
      `${client.apiBase}${org(orgId)}/attachments/${segment(attachmentId)}/download`,
  };
}

export type MailApi = ReturnType<typeof mailApi>;
