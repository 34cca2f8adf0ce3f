import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { api } from '../../core/api/client';
import { authStore } from '../../core/auth/authStore';
import { environment } from '../../core/env';
import {
  ApiError,
  createModuleClient,
  errorRules,
  fleetClient,
  helpdeskPath,
  hrClient,
  pathOf,
  payrollClient,
  posClient,
  queryString,
  sanarelClient,
  UNREADABLE_ANSWER,
  vfdClient,
  type ModuleClient,
} from './moduleClient';

const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();

function answer(status: number, body: string, statusText = '') {
  fetchMock.mockResolvedValueOnce(
    new Response(status === 204 ? null : body, { status, statusText }),
  );
}

const sentUrl = () => fetchMock.mock.calls[0]?.[0];
const sentHeaders = () => fetchMock.mock.calls[0]?.[1].headers as Record<string, string>;

beforeEach(() => {
  vi.stubGlobal('fetch', fetchMock);
  authStore.setState({ token: 'tok-1', userId: 'me', isAuthenticated: true });
});
afterEach(() => {
  vi.unstubAllGlobals();
  fetchMock.mockReset();
  api.setOnAuthExpired(null);
});

describe('module clients', () => {
  it.each<[string, ModuleClient, string]>([
    ['point of sale', posClient, `${environment.posBase}/orgs`],
    ['VFD scanner', vfdClient, `${environment.vfdBase}/orgs`],
    ['HR', hrClient, `${environment.apiBase}/hr/orgs`],
    ['payroll', payrollClient, `${environment.apiBase}/payroll/orgs`],
    ['fleet', fleetClient, `${environment.apiBase}/fleet/orgs`],
    ['Sanarel', sanarelClient, `${environment.apiBase}/sanarel/orgs`],
  ])('%s calls its base, then the organisation, then the path', async (_, client, base) => {
    answer(200, '[{"id":"p1"}]');
    await expect(client.get('org-1', '/products?page=2')).resolves.toEqual([{ id: 'p1' }]);
    expect(sentUrl()).toBe(`${base}/org-1/products?page=2`);
  });

  it('sends JSON with the current token, caller headers over them', async () => {
    const client = posClient;
    answer(201, '{"id":"s1"}');
    await client.post('org-1', '/sales', { total: 5, note: undefined });
    expect(fetchMock.mock.calls[0]?.[1]).toMatchObject({ method: 'POST', body: '{"total":5}' });
    expect(sentHeaders()).toEqual({
      'Content-Type': 'application/json',
      Authorization: 'Bearer tok-1',
    });

    authStore.setState({ token: 'tok-2' });
    answer(200, '{}');
    await client.request('org-1', '/x', { headers: { 'Content-Type': 'text/csv', 'X-Id': '7' } });
    expect(fetchMock.mock.calls[1]?.[1].headers).toEqual({
      'Content-Type': 'text/csv',
      Authorization: 'Bearer tok-2',
      'X-Id': '7',
    });

    authStore.setState({ token: null });
    answer(200, '{}');
    await client.get('org-1', '/x');
    expect(fetchMock.mock.calls[2]?.[1].headers).toEqual({ 'Content-Type': 'application/json' });
  });

  const detailObject = '{"detail":{"error":"Receipt already scanned","message":"dup"}}';
  it.each<[string, ModuleClient, number, string, string, string?]>([
    ['pos error', posClient, 400, '{"error":"Out of stock","detail":"x"}', 'Out of stock'],
    ['pos bare status', posClient, 500, '{"detail":"ignored"}', 'HTTP 500'],
    ['non-JSON body', posClient, 502, '<html>Bad gateway</html>', 'Bad Gateway', 'Bad Gateway'],
    ['non-JSON, no status text', sanarelClient, 503, 'oops', 'HTTP 503'],
    ['sanarel error', sanarelClient, 422, '{"error":"Serial taken"}', 'Serial taken'],
    ['vfd detail object', vfdClient, 409, detailObject, 'Receipt already scanned'],
    ['vfd detail message', vfdClient, 400, '{"detail":{"message":"Bad QR"}}', 'Bad QR'],
    ['vfd detail as JSON', vfdClient, 400, '{"detail":{"code":7}}', '{"code":7}'],
    ['vfd error before text detail', vfdClient, 400, '{"error":"E","detail":"D"}', 'E'],
    ['vfd text detail', vfdClient, 404, '{"detail":"Receipt not found"}', 'Receipt not found'],
    ['hr detail first', hrClient, 400, '{"error":"E","detail":"Leave overlaps"}', 'Leave overlaps'],
    ['payroll error', payrollClient, 400, '{"error":"Run is closed"}', 'Run is closed'],
    ['fleet bare status', fleetClient, 404, '{}', 'HTTP 404'],
    ['fleet empty texts', fleetClient, 400, '{"detail":"","error":""}', 'HTTP 400'],
    ['401 is ordinary', hrClient, 401, '{"detail":"Token expired"}', 'Token expired'],
  ])('fails with the rule of its service: %s', async (_, client, status, body, message, text) => {
    const hook = vi.fn();
    api.setOnAuthExpired(hook);
    answer(status, body, text);
    const failure: unknown = await client.get('org-1', '/x').catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ message, status });
    expect(hook).not.toHaveBeenCalled();
    expect(authStore.getState()).toMatchObject({ token: 'tok-1', isAuthenticated: true });
  });

  it.each([
    [204, ''],
    [200, ''],
    [201, '  \n'],
  ])('resolves no value for an empty %i answer', async (status, body) => {
    answer(status, body);
    await expect(posClient.delete('org-1', '/products/p1')).resolves.toBeUndefined();
  });

  it('fails clearly on a 2xx body that is not JSON', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    answer(200, '<html>login</html>');
    await expect(posClient.get('org-1', '/x')).rejects.toThrow(UNREADABLE_ANSWER);
  });

  it('refuses a missing organisation or a path without a leading slash, sending nothing', async () => {
    await expect(posClient.get('', '/products')).rejects.toThrow('Choose an organization first.');
    await expect(posClient.get('org-1', 'products')).rejects.toThrow('must start with "/"');
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('takes its token from the given source', async () => {
    const client = createModuleClient({
      base: 'https://svc.test/orgs',
      errorMessage: errorRules.errorFirst,
      token: () => 'other',
    });
    answer(200, '{}');
    await client.get('o/1', '');
    expect(sentUrl()).toBe('https://svc.test/orgs/o%2F1');
    expect(sentHeaders().Authorization).toBe('Bearer other');
  });
});

describe('paths and queries', () => {
  it.each<[Parameters<typeof queryString>, string]>([
    [[{}], ''],
    [[{ a: undefined }], ''],
    [[{ q: 'fish & chips', page: 2, open: true }], '?q=fish%20%26%20chips&page=2&open=true'],
    [[{ status: '', from: null, to: undefined }], '?status=&from=null'],
    [[{ status: '', from: null, page: 0 }, { dropEmpty: true }], '?page=0'],
  ])('queryString(%j) is %j', (args, expected) => {
    expect(queryString(...args)).toBe(expected);
  });

  it('encodes inserted path values and builds helpdesk paths', () => {
    expect(pathOf`/products/${'a/b?c'}/stock/${3}`).toBe('/products/a%2Fb%3Fc/stock/3');
    expect(helpdeskPath('org-1', '/tickets?page=1')).toBe('/helpdesk/orgs/org-1/tickets?page=1');
    expect(helpdeskPath('org-1')).toBe('/helpdesk/orgs/org-1');
    expect(() => helpdeskPath(' ')).toThrow('Choose an organization first.');
  });
});
