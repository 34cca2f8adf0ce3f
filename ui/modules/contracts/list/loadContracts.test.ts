import { describe, expect, it, vi } from 'vitest';
import { loadContracts, type ListDeps } from './loadContracts';

const listed = { data: [], total: 0 };
const hitAnswer = {
  rewritten: null,
  results: [
    {
      collection: 'contracts',
      found: 41,
      hits: [
        {
          document: { id: 'c1', title: 'Cold storage', expiry_date: 1_800_000_000 },
          highlights: [],
        },
      ],
    },
  ],
};

function deps(search: ListDeps['search']): ListDeps {
  return { list: vi.fn(() => Promise.resolve(listed)), search: vi.fn(search) };
}

describe('loading the contract list', () => {
  it('uses the list call for fewer than three characters', async () => {
    const used = deps(() => Promise.resolve(hitAnswer));
    const page = await loadContracts('o1', { search: 'co', page: 1, per_page: 20 }, used);
    expect(used.search).not.toHaveBeenCalled();
    expect(used.list).toHaveBeenCalledWith('o1', { search: 'co', page: 1, per_page: 20 });
    expect(page.poweredBySearch).toBe(false);
  });

  it('asks the index from the third character and reads its hits', async () => {
    const used = deps(() => Promise.resolve(hitAnswer));
    const page = await loadContracts(
      'o1',
      { search: 'col', status: 'DRAFT', page: 2, per_page: 20 },
      used,
    );
    expect(used.search).toHaveBeenCalledWith({
      q: 'col',
      org_id: 'o1',
      collections: 'contracts',
      filter_by: 'status:=DRAFT',
      page: 2,
      per_page: 20,
    });
    expect(used.list).not.toHaveBeenCalled();
    expect(page).toMatchObject({ total: 41, poweredBySearch: true });
    expect(page.data[0]).toMatchObject({
      id: 'c1',
      status: 'DRAFT',
      currency: 'USD',
      expiry_date: new Date(1_800_000_000 * 1000).toISOString().slice(0, 10),
    });
  });

  it.each([
    ['fails', () => Promise.reject(new Error('Search failed: 503'))],
    ['has no contracts', () => Promise.resolve({ rewritten: null, results: [] })],
  ])('falls back to the list call when the index %s', async (_case, search) => {
    const used = deps(search);
    const page = await loadContracts('o1', { search: 'cold', page: 1, per_page: 20 }, used);
    expect(used.list).toHaveBeenCalled();
    expect(page.poweredBySearch).toBe(false);
  });
});
