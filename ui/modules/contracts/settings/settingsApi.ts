import { contractsClient, pathOf, type ModuleClient } from '../../shared/moduleClient';

// The organisation settings of the contracts service: reminder rules and webhooks.

export interface ReminderRule {
  id: string;
  category_id: string | null;
  category_name: string | null;
  days_before: number;
  reminder_type: string;
  is_active: boolean;
}

export type ReminderRuleInput = Pick<
  ReminderRule,
  'days_before' | 'reminder_type' | 'is_active'
> & {
  category_id: string | null;
};

export interface Webhook {
  id: string;
  url: string;
  /** Whether a signing secret is set; the secret itself is never sent back. */
  has_secret?: boolean;
  events: string[];
  is_active: boolean;
}

export interface WebhookInput {
  url: string;
  secret?: string;
  events: string[];
  is_active: boolean;
}

export const WEBHOOK_EVENTS = [
  'contract.created',
  'contract.updated',
  'contract.deleted',
  'contract.status_changed',
  'contract.signed',
  'contract.expired',
  'signature.requested',
  'signature.completed',
  'comment.added',
];

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export function createSettingsApi(client: ModuleClient = contractsClient) {
  return {
    listRules: async (orgId: string) =>
      list<ReminderRule>(await client.get(orgId, '/reminder-rules')),
    createRule: (orgId: string, body: ReminderRuleInput) =>
      client.post(orgId, '/reminder-rules', body),
    updateRule: (orgId: string, id: string, body: Partial<ReminderRuleInput>) =>
      client.put(orgId, pathOf`/reminder-rules/${id}`, body),
    deleteRule: (orgId: string, id: string) => client.delete(orgId, pathOf`/reminder-rules/${id}`),
    listWebhooks: async (orgId: string) =>
      list<Webhook>((await client.get<{ data?: unknown }>(orgId, '/webhooks'))?.data),
    createWebhook: (orgId: string, body: WebhookInput) => client.post(orgId, '/webhooks', body),
    updateWebhook: (orgId: string, id: string, body: WebhookInput) =>
      client.put(orgId, pathOf`/webhooks/${id}`, body),
    deleteWebhook: (orgId: string, id: string) => client.delete(orgId, pathOf`/webhooks/${id}`),
    testWebhook: async (orgId: string, id: string) =>
      (await client.post<{ success?: boolean }>(orgId, pathOf`/webhooks/${id}/test`))?.success ===
      true,
  };
}

export const settingsApi = createSettingsApi();

/** Why the hook cannot be saved, or null. */
export function webhookProblem(draft: { url: string; events: readonly string[] }): string | null {
  if (!/^https?:\/\/\S+$/i.test(draft.url.trim()))
    return 'The URL must start with http:// or https://.';
  if (draft.events.length === 0) return 'Choose at least one event.';
  return null;
}
