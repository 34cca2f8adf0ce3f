import { api as windowApi } from '../../core/api/client';
import type { RequestOptions } from '../../core/api/restClient';
import { helpdeskPath, pathOf, queryString } from '../shared/moduleClient';
import type {
  Agent,
  Category,
  CategorySla,
  Collaborator,
  Dashboard,
  NewTicket,
  SlaPolicy,
  Ticket,
  TicketComment,
  TicketFilters,
  TicketPage,
} from './types';

/** The part of the main REST client the helpdesk calls go through. */
export interface HelpdeskTransport {
  request: <T>(path: string, options?: RequestOptions) => Promise<T>;
}

const asList = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

/** Leaves out undefined, null and blank text. */
function withoutEmpty(input: object): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(input).filter(
      ([, value]) =>
        value !== undefined &&
        value !== null &&
        !(typeof value === 'string' && value.trim() === '') &&
        !(Array.isArray(value) && value.length === 0),
    ),
  );
}

/**
 * The helpdesk service's calls, scoped by organisation. A 401 here is an ordinary failure: the
 * helpdesk never ends the session.
 */
export function createHelpdeskApi(client: HelpdeskTransport = windowApi) {
  const call = <T>(orgId: string, path: string, method = 'GET', body?: unknown): Promise<T> =>
    client.request<T>(helpdeskPath(orgId, path), {
      method,
      keepSessionOn401: true,
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    });
  const ticket = (id: string, rest = '') => `${pathOf`/tickets/${id}`}${rest}`;

  return {
    listTickets: async (orgId: string, filters: TicketFilters = {}): Promise<TicketPage> => {
      const answer = await call<Partial<TicketPage>>(
        orgId,
        `/tickets${queryString({ ...filters }, { dropEmpty: true })}`,
      );
      return { data: asList<Ticket>(answer.data), total: Number(answer.total) || 0 };
    },
    createTicket: (orgId: string, input: NewTicket) =>
      call<Ticket>(orgId, '/tickets', 'POST', withoutEmpty(input)),
    getTicket: (orgId: string, id: string) => call<Ticket>(orgId, ticket(id)),
    updateTicket: (orgId: string, id: string, status: string) =>
      call<Ticket>(orgId, ticket(id), 'PUT', { status }),
    assignTicket: (orgId: string, id: string, assigneeId: string) =>
      call<Ticket>(orgId, ticket(id, '/assign'), 'PUT', { assignee_id: assigneeId }),
    transferTicket: (orgId: string, id: string, newAssigneeId: string, reason: string) =>
      call<Ticket>(orgId, ticket(id, '/transfer'), 'PUT', {
        new_assignee_id: newAssigneeId,
        reason,
      }),
    listTicketComments: async (orgId: string, id: string) =>
      asList<TicketComment>(await call(orgId, ticket(id, '/comments'))),
    addTicketComment: (
      orgId: string,
      id: string,
      input: { body: string; is_internal?: boolean; attachments?: unknown[] },
    ) =>
      call<TicketComment>(orgId, ticket(id, '/comments'), 'POST', {
        body: input.body,
        is_internal: input.is_internal ?? false,
        attachments: input.attachments ?? [],
      }),
    listCollaborators: async (orgId: string, id: string) =>
      asList<Collaborator>(await call(orgId, ticket(id, '/collaborators'))),
    addCollaborator: (orgId: string, id: string, userId: string, role = 'assistant') =>
      call(orgId, ticket(id, '/collaborators'), 'POST', { user_id: userId, role }),
    removeCollaborator: (orgId: string, id: string, collaboratorId: string) =>
      call(orgId, ticket(id, pathOf`/collaborators/${collaboratorId}`), 'DELETE'),
    launchRemoteFromTicket: (orgId: string, id: string) =>
      call<Record<string, unknown>>(orgId, ticket(id, '/remote-support'), 'POST'),
    getHelpdeskDashboard: (orgId: string) => call<Dashboard>(orgId, '/dashboard'),
    listHelpdeskAgents: async (orgId: string) => asList<Agent>(await call(orgId, '/agents')),
    listActiveHelpdeskAgents: async (orgId: string, q = '') =>
      asList<Agent>(await call(orgId, `/agents/active${queryString({ q }, { dropEmpty: true })}`)),
    createHelpdeskAgent: (orgId: string, userId: string, role = 'agent') =>
      call(orgId, '/agents', 'POST', { user_id: userId, role }),
    updateHelpdeskAgent: (
      orgId: string,
      id: string,
      change: { role?: string; is_active?: boolean },
    ) => call(orgId, pathOf`/agents/${id}`, 'PUT', change),
    deleteHelpdeskAgent: (orgId: string, id: string) =>
      call(orgId, pathOf`/agents/${id}`, 'DELETE'),
    listHelpdeskCategories: async (orgId: string, q = '') =>
      asList<Category>(await call(orgId, `/categories${queryString({ q }, { dropEmpty: true })}`)),
    createHelpdeskCategory: (orgId: string, name: string, description = '') =>
      call(orgId, '/categories', 'POST', withoutEmpty({ name, description })),
    updateHelpdeskCategory: (orgId: string, id: string, name: string, description: string) =>
      call(orgId, pathOf`/categories/${id}/extended`, 'PUT', { name, description }),
    deleteHelpdeskCategory: (orgId: string, id: string) =>
      call(orgId, pathOf`/categories/${id}`, 'DELETE'),
    listSlaPolicies: async (orgId: string) => asList<SlaPolicy>(await call(orgId, '/sla-policies')),
    createSlaPolicy: (
      orgId: string,
      input: Pick<SlaPolicy, 'name' | 'priority' | 'response_minutes' | 'resolution_minutes'>,
    ) => call(orgId, '/sla-policies', 'POST', input),
    updateSlaPolicy: (orgId: string, id: string, fields: Partial<SlaPolicy>) =>
      call(orgId, pathOf`/sla-policies/${id}`, 'PUT', fields),
    listCategorySLAs: async (orgId: string) =>
      asList<CategorySla>(await call(orgId, '/category-slas')),
    linkSLAToCategory: (orgId: string, categoryId: string, policyId: string) =>
      call(orgId, pathOf`/categories/${categoryId}/sla`, 'PUT', { sla_policy_id: policyId }),
    unlinkSLAFromCategory: (orgId: string, categoryId: string) =>
      call(orgId, pathOf`/categories/${categoryId}/sla`, 'DELETE'),
  };
}

export type HelpdeskApi = ReturnType<typeof createHelpdeskApi>;

export const helpdeskApi = createHelpdeskApi();
