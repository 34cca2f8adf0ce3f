import { pathOf, queryString, smsClient, type ModuleClient } from '../shared/moduleClient';
import type {
  BulkRequest,
  BulkResult,
  MessageFilters,
  MessagePage,
  SenderIdRequest,
  SingleResult,
  SmsBalance,
  SmsConfig,
  SmsMessage,
  SmsPackage,
} from './types';

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

function pageOf(answer: unknown): MessagePage {
  const body = (typeof answer === 'object' && answer !== null ? answer : {}) as {
    messages?: unknown;
    total?: unknown;
  };
  const messages = list<SmsMessage>(body.messages);
  return { messages, total: typeof body.total === 'number' ? body.total : messages.length };
}

function required<T>(answer: T | undefined, what: string): T {
  if (answer === undefined) throw new Error(`The SMS service sent no ${what}.`);
  return answer;
}

/** The SMS service's calls, scoped by organisation. */
export function createSmsApi(client: ModuleClient = smsClient) {
  return {
    sendSingle: async (orgId: string, recipient: string, message: string, senderId: string) =>
      required(
        await client.post<SingleResult>(orgId, '/send', {
          recipient,
          message,
          ...(senderId === '' ? {} : { sender_id: senderId }),
        }),
        'result',
      ),
    sendBulk: async (orgId: string, request: BulkRequest) =>
      required(await client.post<BulkResult>(orgId, '/bulk', request), 'result'),
    listMessages: async (
      orgId: string,
      paging: { limit: number; offset: number },
      filters: MessageFilters = {},
    ) =>
      pageOf(
        await client.get(
          orgId,
          `/messages${queryString({ ...paging, ...filters }, { dropEmpty: true })}`,
        ),
      ),
    getConfig: async (orgId: string) => (await client.get<SmsConfig>(orgId, '/config')) ?? null,
    listSenderIdRequests: async (orgId: string) =>
      list<SenderIdRequest>(await client.get(orgId, '/sender-ids/requests')),
    requestSenderId: (orgId: string, senderName: string, justification: string) =>
      client.post(orgId, '/sender-ids/request', { sender_name: senderName, justification }),
    resubmitSenderId: (orgId: string, id: string, senderName: string, justification: string) =>
      client.put(orgId, pathOf`/sender-ids/requests/${id}/resubmit`, {
        sender_name: senderName,
        justification,
      }),
    listPackages: async (orgId: string) =>
      list<SmsPackage>(await client.get(orgId, '/credits/packages')),
    getBalance: async (orgId: string) =>
      (await client.get<SmsBalance>(orgId, '/credits/balance')) ?? null,
  };
}

export type SmsApi = ReturnType<typeof createSmsApi>;

export const smsApi = createSmsApi();
