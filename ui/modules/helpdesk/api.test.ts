import { afterEach, describe, expect, it, vi } from 'vitest';
import { RestClient } from '../../core/api/restClient';
import { createHelpdeskApi } from './api';

function setup(response: Response) {
  const fetchMock = vi.fn<(url: string, init?: RequestInit) => Promise<Response>>(() =>
    Promise.resolve(response),
  );
  vi.stubGlobal('fetch', fetchMock);
  const client = new RestClient({ apiBase: 'http://api', remoteBase: 'http://r', mediaBase: 'm' });
  client.setToken('t');
  const expired = vi.fn();
  client.setOnAuthExpired(expired);
  return { api: createHelpdeskApi(client), fetchMock, expired };
}

const json = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('helpdesk api failures', () => {
  it.each([
    [json(401, { error: 'Session expired' }), 'Session expired'],
    [json(403, { error: 'Not allowed' }), 'Not allowed'],
    [new Response('<html>oops</html>', { status: 502, statusText: 'Bad Gateway' }), 'Bad Gateway'],
    [json(500, { detail: 'ignored' }), 'HTTP 500'],
  ])('rejects with the service text and never signs out (%#)', async (response, message) => {
    const { api, expired } = setup(response);
    await expect(api.getTicket('org', 't1')).rejects.toThrow(message);
    expect(expired).not.toHaveBeenCalled();
  });
});

describe('helpdesk api requests', () => {
  it('builds the list query from the filters set, encoded, under the organisation', async () => {
    const { api, fetchMock } = setup(json(200, { data: [{ id: 'x' }], total: 21 }));
    const page = await api.listTickets('org 1', {
      status: 'open',
      priority: '',
      search: 'a&b',
      page: 2,
      per_page: 20,
    });
    expect(page.total).toBe(21);
    expect(fetchMock.mock.calls[0]?.[0]).toBe(
      'http://api/helpdesk/orgs/org%201/tickets?status=open&search=a%26b&page=2&per_page=20',
    );
  });

  it('reads a list answer that is not a list as empty', async () => {
    const { api } = setup(json(200, null));
    await expect(api.listCollaborators('org', 't/1')).resolves.toEqual([]);
  });

  it('sends only the chosen optional ticket fields', async () => {
    const { api, fetchMock } = setup(json(201, { id: 'n' }));
    await api.createTicket('org', {
      title: 'Printer',
      description: '',
      priority: 'medium',
      category_id: '',
      attachments: [],
    });
    const init = fetchMock.mock.calls[0]?.[1] ?? {};
    expect(JSON.parse(init.body as string)).toEqual({ title: 'Printer', priority: 'medium' });
  });
});
