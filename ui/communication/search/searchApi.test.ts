import { describe, expect, it, vi } from 'vitest';
import { RestClient } from '../../core/api/restClient';
import { readAnswer, searchQuery } from './searchApi';

function client(status: number, body: unknown) {
  const rest = new RestClient({ apiBase: 'http://api.test', remoteBase: '', mediaBase: '' });
  rest.setToken('tok');
  const fetchMock = vi.fn<(url: string, init?: RequestInit) => Promise<Response>>(() =>
    Promise.resolve(new Response(JSON.stringify(body), { status })),
  );
  vi.stubGlobal('fetch', fetchMock);
  return { rest, fetchMock };
}

describe('searchQuery', () => {
  it('sends the text safely with only the parameters that are set', async () => {
    const { rest, fetchMock } = client(200, { results: [] });
    const hostile = `"><script>alert('x')</script>&org_id=other#` + 'z'.repeat(10_000);
    await searchQuery(
      {
        q: hostile,
        org_id: 'org 1',
        per_page: 50,
        vector_query: hostile,
        page: undefined,
        sort_by: '',
      },
      rest,
    );
    const [url, init] = fetchMock.mock.calls[0] ?? [];
    const sent = new URL(url ?? '');
    expect(sent.pathname).toBe('/search/query');
    expect([...sent.searchParams.keys()]).toEqual(['q', 'org_id', 'per_page', 'vector_query']);
    expect(sent.searchParams.get('q')).toBe(hostile);
    expect(sent.searchParams.get('org_id')).toBe('org 1');
    expect(sent.searchParams.get('per_page')).toBe('50');
    const headers = new Headers(init?.headers);
    expect(headers.get('Authorization')).toBe('Bearer tok');
    expect(headers.get('Content-Type')).toBe('application/json');
    vi.unstubAllGlobals();
  });

  it('fails with "Search failed: {status}" on a non-success status', async () => {
    const { rest } = client(503, { error: 'index down' });
    await expect(searchQuery({ q: 'ab', org_id: 'o' }, rest)).rejects.toThrow('Search failed: 503');
    vi.unstubAllGlobals();
  });
});

describe('readAnswer', () => {
  it('keeps what it can read and drops the rest', () => {
    expect(
      readAnswer({
        results: [
          {
            collection: 'emails',
            found: 2,
            hits: [
              {
                document: { id: 'a' },
                highlights: [{ field: 'subject', snippet: '<mark>a</mark>' }, { snippet: 3 }],
              },
              { document: 'x' },
            ],
          },
          { collection: 'contacts', hits: [{ document: { id: 'k' } }] },
          { found: 3 },
          'junk',
        ],
        rewritten: { intent: 'find invoices', keywords: ['unpaid', 'invoice'] },
      }),
    ).toEqual({
      results: [
        {
          collection: 'emails',
          found: 2,
          hits: [
            {
              document: { id: 'a' },
              highlights: [{ field: 'subject', snippet: '<mark>a</mark>' }],
            },
          ],
        },
        { collection: 'contacts', found: 1, hits: [{ document: { id: 'k' }, highlights: [] }] },
      ],
      rewritten: { intent: 'find invoices', keywords: 'unpaid invoice' },
    });
  });

  it.each([null, [], { results: 'x' }])('refuses an answer without results: %j', (answer) => {
    expect(() => readAnswer(answer)).toThrow();
  });
});
