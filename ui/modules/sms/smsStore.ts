import { createStore } from '../../core/store/createStore';
import { smsApi, type SmsApi } from './api';
import { todaysMessages } from './summaries';
import type { SenderIdRequest, SmsBalance, SmsConfig, SmsMessage } from './types';

// The SMS account of the active organisation: balance, configuration, approved sender IDs and the
// newest messages, loaded together on entry; each part can be refreshed on its own.

/** How many of the newest messages the store keeps. */
export const RECENT_LIMIT = 200;

export interface SmsState {
  orgId: string | null;
  balance: SmsBalance | null;
  config: SmsConfig | null;
  /** Names of the approved sender IDs, in the service's order. */
  senderIds: string[];
  senderRequests: SenderIdRequest[];
  recentMessages: SmsMessage[];
  /** Every message the organisation has sent, by the service's count. */
  totalMessages: number;
  todayCount: number;
  lastMessage: SmsMessage | null;
  loaded: boolean;
  loading: boolean;
}

const initial = (): SmsState => ({
  orgId: null,
  balance: null,
  config: null,
  senderIds: [],
  senderRequests: [],
  recentMessages: [],
  totalMessages: 0,
  todayCount: 0,
  lastMessage: null,
  loaded: false,
  loading: false,
});

export const smsStore = createStore<SmsState>(initial);

function logged<T>(what: string, fallback: T) {
  return (error: unknown): T => {
    console.error(`[SMS Store] Failed to load ${what}:`, error);
    return fallback;
  };
}

const approvedNames = (requests: readonly SenderIdRequest[]): string[] =>
  requests.filter((request) => request.status === 'approved').map((request) => request.sender_name);

function messageParts(messages: SmsMessage[], total: number) {
  return {
    recentMessages: messages,
    totalMessages: total,
    todayCount: todaysMessages(messages).length,
    lastMessage: messages[0] ?? null,
  };
}

/**
 * Loads everything for the organisation, unless it is loaded already (with a balance) or a load
 * is running; `force` loads again regardless of what is held.
 */
export async function loadSms(orgId: string, api: SmsApi = smsApi, force = false): Promise<void> {
  const state = smsStore.getState();
  if (state.loading && state.orgId === orgId) return;
  if (!force && state.orgId === orgId && state.loaded && state.balance !== null) return;
  if (state.orgId !== orgId) smsStore.setState({ ...initial(), orgId });
  smsStore.setState({ loading: true });
  const [balance, config, page, requests] = await Promise.all([
    api.getBalance(orgId).catch(logged('balance', null)),
    api.getConfig(orgId).catch(logged('configuration', null)),
    api
      .listMessages(orgId, { limit: RECENT_LIMIT, offset: 0 })
      .catch(logged('messages', { messages: [], total: 0 })),
    api.listSenderIdRequests(orgId).catch(logged('sender IDs', [] as SenderIdRequest[])),
  ]);
  if (smsStore.getState().orgId !== orgId) return;
  smsStore.setState({
    balance,
    config,
    senderIds: approvedNames(requests),
    senderRequests: requests,
    ...messageParts(page.messages, page.total),
    loaded: true,
    loading: false,
  });
}

const sameOrg = (orgId: string) => smsStore.getState().orgId === orgId;

export async function refreshBalance(orgId: string, api: SmsApi = smsApi): Promise<void> {
  const balance = await api.getBalance(orgId).catch(() => undefined);
  if (balance !== undefined && sameOrg(orgId)) smsStore.setState({ balance });
}

/** The configuration with the sender-ID requests and the approved names. */
export async function refreshConfig(orgId: string, api: SmsApi = smsApi): Promise<void> {
  const [config, requests] = await Promise.all([
    api.getConfig(orgId).catch(() => undefined),
    api.listSenderIdRequests(orgId).catch(() => undefined),
  ]);
  if (!sameOrg(orgId)) return;
  if (config !== undefined) smsStore.setState({ config });
  if (requests !== undefined) {
    smsStore.setState({ senderRequests: requests, senderIds: approvedNames(requests) });
  }
}

export async function refreshMessages(orgId: string, api: SmsApi = smsApi): Promise<void> {
  const page = await api
    .listMessages(orgId, { limit: RECENT_LIMIT, offset: 0 })
    .catch(() => undefined);
  if (page !== undefined && sameOrg(orgId)) {
    smsStore.setState(messageParts(page.messages, page.total));
  }
}
