import { contractsClient, pathOf, queryString, type ModuleClient } from '../shared/moduleClient';
import type {
  ActivityEvent,
  Approval,
  CalendarEvent,
  Category,
  Contract,
  ContractFilters,
  ContractInput,
  ContractPage,
  DashboardData,
  DocumentVersion,
  Party,
  PartyInput,
  Reminder,
  StaffMember,
  TransitionResult,
  WorkflowConfig,
} from './types';

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);
const field = <T>(answer: unknown, key: string): T[] =>
  typeof answer === 'object' && answer !== null
    ? list<T>((answer as Record<string, unknown>)[key])
    : [];

function required<T>(answer: T | undefined, what: string): T {
  if (answer === undefined) throw new Error(`The contracts service sent no ${what}.`);
  return answer;
}

/** The contracts service's calls, scoped by organisation. */
export function createContractsApi(client: ModuleClient = contractsClient) {
  const contractPath = (id: string, rest = '') => `${pathOf`/contracts/${id}`}${rest}`;
  return {
    listCategories: async (orgId: string) => list<Category>(await client.get(orgId, '/categories')),
    createCategory: (orgId: string, body: Omit<Category, 'id'>) =>
      client.post<Category>(orgId, '/categories', body),
    updateCategory: (orgId: string, id: string, body: Omit<Category, 'id'>) =>
      client.put<Category>(orgId, pathOf`/categories/${id}`, body),
    deleteCategory: (orgId: string, id: string) => client.delete(orgId, pathOf`/categories/${id}`),

    listContracts: async (orgId: string, filters: ContractFilters): Promise<ContractPage> => {
      const answer = await client.get<Partial<ContractPage>>(
        orgId,
        `/contracts${queryString({ ...filters })}`,
      );
      const data = list<Contract>(answer?.data);
      return { data, total: typeof answer?.total === 'number' ? answer.total : data.length };
    },
    createContract: async (orgId: string, body: ContractInput) =>
      required(await client.post<Contract>(orgId, '/contracts', body), 'contract'),
    getContract: async (orgId: string, id: string) =>
      required(await client.get<Contract>(orgId, contractPath(id)), 'contract'),
    updateContract: async (orgId: string, id: string, body: ContractInput) =>
      required(await client.put<Contract>(orgId, contractPath(id), body), 'contract'),
    deleteContract: (orgId: string, id: string) => client.delete(orgId, contractPath(id)),

    listVersions: async (orgId: string, id: string) =>
      list<DocumentVersion>(await client.get(orgId, contractPath(id, '/versions'))),
    requestUpload: async (orgId: string, id: string, filename: string, contentType: string) =>
      required(
        await client.post<{ upload_url: string; s3_key: string }>(
          orgId,
          contractPath(id, '/versions/upload-url'),
          { filename, content_type: contentType },
        ),
        'upload address',
      ),
    confirmUpload: (
      orgId: string,
      id: string,
      body: { s3_key: string; file_name: string; file_size: number; content_type: string },
    ) => client.post(orgId, contractPath(id, '/versions/confirm'), body),
    downloadUrl: async (orgId: string, id: string, versionId: string) =>
      required(
        await client.get<{ download_url: string }>(
          orgId,
          contractPath(id, pathOf`/versions/${versionId}/download-url`),
        ),
        'download address',
      ).download_url,

    listParties: async (orgId: string, id: string) =>
      list<Party>(await client.get(orgId, contractPath(id, '/parties'))),
    addParty: (orgId: string, id: string, body: Partial<PartyInput>) =>
      client.post<Party>(orgId, contractPath(id, '/parties'), body),
    updateParty: (orgId: string, id: string, partyId: string, body: Partial<PartyInput>) =>
      client.put<Party>(orgId, contractPath(id, pathOf`/parties/${partyId}`), body),
    removeParty: (orgId: string, id: string, partyId: string) =>
      client.delete(orgId, contractPath(id, pathOf`/parties/${partyId}`)),

    listEvents: async (orgId: string, id: string) =>
      list<ActivityEvent>(await client.get(orgId, contractPath(id, '/events'))),
    transition: async (orgId: string, id: string, toStatus: string) =>
      required(
        await client.post<TransitionResult>(orgId, contractPath(id, '/transition'), {
          to_status: toStatus,
        }),
        'answer',
      ),
    listApprovals: async (orgId: string, id: string) =>
      field<Approval>(await client.get(orgId, contractPath(id, '/approvals')), 'approvals'),
    decideApproval: (
      orgId: string,
      id: string,
      approvalId: string,
      status: 'APPROVED' | 'REJECTED',
      comments: string,
    ) =>
      client.post(orgId, contractPath(id, pathOf`/approvals/${approvalId}`), {
        status,
        ...(comments.trim() === '' ? {} : { comments: comments.trim() }),
      }),
    listWorkflows: async (orgId: string) =>
      field<WorkflowConfig>(await client.get(orgId, '/workflow-configs'), 'configs'),
    saveWorkflow: (orgId: string, categoryId: string, gates: WorkflowConfig['gates']) =>
      client.put(orgId, pathOf`/workflow-configs/${categoryId}`, { gates }),

    listReminders: async (orgId: string, id: string) =>
      list<Reminder>(await client.get(orgId, contractPath(id, '/reminders'))),
    addReminder: (
      orgId: string,
      id: string,
      body: { reminder_date: string; title: string; description?: string },
    ) => client.post<Reminder>(orgId, contractPath(id, '/reminders'), body),
    deleteReminder: (orgId: string, reminderId: string) =>
      client.delete(orgId, pathOf`/reminders/${reminderId}`),

    calendar: async (orgId: string, start: string, end: string) =>
      field<CalendarEvent>(
        await client.get(orgId, `/calendar${queryString({ start, end })}`),
        'events',
      ),
    dashboard: async (orgId: string) =>
      required(await client.get<DashboardData>(orgId, '/dashboard'), 'dashboard'),
    refreshDashboard: (orgId: string) => client.post(orgId, '/dashboard/refresh'),

    listStaff: async (orgId: string) => list<StaffMember>(await client.get(orgId, '/staff')),
  };
}

export type ContractsApi = ReturnType<typeof createContractsApi>;

export const contractsApi = createContractsApi();
