import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { SmsApi } from './api';
import { loadSms, refreshBalance, smsStore } from './smsStore';
import type { SmsMessage } from './types';

const message = (id: string, createdAt: string): SmsMessage => ({
  id,
  recipient: '255712000001',
  message: 'Hi',
  sender_id: null,
  status: 'delivered',
  carrier: null,
  provider_ref: null,
  batch_id: null,
  created_at: createdAt,
  sent_at: null,
});

const balance = { available_units: 10, used_units: 0, total_units: 10, active_purchases: [] };

function fakeApi(overrides: Partial<SmsApi> = {}): SmsApi {
  return {
    getBalance: vi.fn(() => Promise.resolve(balance)),
    getConfig: vi.fn(() => Promise.resolve({})),
    listMessages: vi.fn(() =>
      Promise.resolve({ messages: [message('new', new Date().toISOString())], total: 5321 }),
    ),
    listSenderIdRequests: vi.fn(() =>
      Promise.resolve([
        {
          id: '1',
          sender_name: 'ACME',
          justification: 'x',
          status: 'approved' as const,
          created_at: '',
        },
        {
          id: '2',
          sender_name: 'NOPE',
          justification: 'x',
          status: 'rejected' as const,
          created_at: '',
        },
      ]),
    ),
    ...overrides,
  } as unknown as SmsApi;
}

beforeEach(() => {
  smsStore.setState(smsStore.getInitialState());
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('the SMS store', () => {
  it('loads the parts together, counting all messages by the service’s total', async () => {
    await loadSms('org-1', fakeApi());
    const state = smsStore.getState();
    expect(state).toMatchObject({
      loaded: true,
      loading: false,
      balance,
      senderIds: ['ACME'],
      totalMessages: 5321,
      todayCount: 1,
    });
    expect(state.lastMessage?.id).toBe('new');
  });

  it('leaves a failed part empty, loads once, and loads again when forced', async () => {
    const api = fakeApi({ getBalance: vi.fn(() => Promise.reject(new Error('HTTP 500'))) });
    await loadSms('org-1', api);
    expect(smsStore.getState()).toMatchObject({ loaded: true, balance: null, totalMessages: 5321 });
    await loadSms('org-1', api);
    expect(api.getBalance).toHaveBeenCalledTimes(2); // no balance yet, so it tries again
    const working = fakeApi();
    await loadSms('org-1', working);
    await loadSms('org-1', working);
    expect(working.getBalance).toHaveBeenCalledTimes(1);
    await loadSms('org-1', working, true);
    expect(working.getBalance).toHaveBeenCalledTimes(2);
  });

  it('keeps the balance when a refresh fails', async () => {
    await loadSms('org-1', fakeApi());
    await refreshBalance('org-1', fakeApi({ getBalance: () => Promise.reject(new Error('x')) }));
    expect(smsStore.getState().balance).toEqual(balance);
  });
});
