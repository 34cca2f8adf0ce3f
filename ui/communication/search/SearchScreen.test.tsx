import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Organization } from '../../core/api/types';
import { orgStore } from '../../core/orgs/orgStore';
import { NAVIGATE_EVENT } from '../../core/workspace/navigation';
import type { SearchAnswer, SearchRequest } from './searchApi';
import { SEARCH_PLACEHOLDER, SearchScreen } from './SearchScreen';

const email = (subject: string) => ({
  document: {
    id: `e-${subject}`,
    thread_id: `t-${subject}`,
    subject,
    from_name: 'Amina Said',
    from_address: 'amina@acme.test',
    to_addresses: ['a@x.test', 'b@x.test', 'c@x.test', 'd@x.test'],
    received_at: Math.floor(Date.now() / 1000),
    has_attachments: true,
  },
  highlights: [{ snippet: `about <mark>${subject.toLowerCase()}</mark>` }],
});

const answer = (
  results: SearchAnswer['results'],
  rewritten: SearchAnswer['rewritten'] = null,
): SearchAnswer => ({
  results,
  rewritten,
});

/** A search whose answers the test releases one by one. */
function deferredSearch() {
  const pending: {
    request: SearchRequest;
    resolve: (a: SearchAnswer) => void;
    reject: (e: Error) => void;
  }[] = [];
  const search = vi.fn(
    (request: SearchRequest) =>
      new Promise<SearchAnswer>((resolve, reject) => {
        pending.push({ request, resolve, reject });
      }),
  );
  return { search, pending };
}

function searchFor(text: string) {
  const field = screen.getByPlaceholderText(SEARCH_PLACEHOLDER);
  fireEvent.change(field, { target: { value: text } });
  fireEvent.keyDown(field, { key: 'Enter' });
}

const navigations: unknown[] = [];
const onNavigate = (event: Event) => navigations.push((event as CustomEvent).detail);

beforeEach(() => {
  orgStore.setState({ activeOrg: { id: 'org-1', name: 'Acme' } as Organization });
  navigations.length = 0;
  window.addEventListener(NAVIGATE_EVENT, onNavigate);
});
afterEach(() => {
  window.removeEventListener(NAVIGATE_EVENT, onNavigate);
  orgStore.setState({ activeOrg: null });
});

describe('SearchScreen', () => {
  it('focuses the field, sends the query, lists hits by collection and opens them', async () => {
    const { search, pending } = deferredSearch();
    render(<SearchScreen search={search} />);
    expect(screen.getByPlaceholderText(SEARCH_PLACEHOLDER)).toHaveFocus();
    expect(screen.getByText('Search across everything')).toBeInTheDocument();

    searchFor('  container release ');
    expect(search).toHaveBeenCalledWith({
      q: 'container release',
      org_id: 'org-1',
      per_page: 50,
      vector_query: 'container release',
    });
    expect(screen.getByText('Searching...')).toBeInTheDocument();
    pending[0]?.resolve(
      answer(
        [
          { collection: 'emails', found: 3, hits: [email('Release')] },
          { collection: 'contracts', found: 0, hits: [] },
          {
            collection: 'contacts',
            found: 1,
            hits: [
              {
                document: {
                  id: 'k-1',
                  display_name: 'Juma Ali',
                  is_matched: true,
                  group_names: ['Clients', 'VIP', 'Port'],
                  job_titles: ['Clerk'],
                  organizations: ['Port'],
                  phone: '+255 700',
                  email: 'juma@x.test',
                },
                highlights: [],
              },
            ],
          },
        ],
        { intent: 'Find release e-mails', keywords: 'release' },
      ),
    );

    expect(await screen.findByTestId('search-interpretation')).toHaveTextContent(
      'AIFind release e-mailssearching: “release”',
    );
    expect(screen.getByText('4 results')).toBeInTheDocument();
    expect(
      screen.getAllByRole('button', { pressed: false }).map((chip) => chip.textContent),
    ).toEqual(['Emails (3)', 'Contacts (1)']);
    const mail = within(screen.getByRole('region', { name: 'Emails' }));
    expect(mail.getByText('From: Amina Said <amina@acme.test>')).toBeInTheDocument();
    expect(mail.getByText('To: a@x.test, b@x.test +2')).toBeInTheDocument();
    expect(mail.getByLabelText('Has attachments')).toBeInTheDocument();
    const contact = within(screen.getByRole('region', { name: 'Contacts' }));
    expect(contact.getByText('matched')).toBeInTheDocument();
    expect(contact.getByText('Clients +2')).toBeInTheDocument();
    expect(contact.getByText('Clerk at Port')).toBeInTheDocument();

    fireEvent.click(mail.getByRole('button'));
    fireEvent.click(contact.getByRole('button'));
    expect(navigations).toEqual([
      { tab: 'mail', params: { threadId: 't-Release' } },
      { tab: 'contacts', params: { contactId: 'k-1' } },
    ]);

    fireEvent.click(screen.getByRole('button', { name: 'Contacts (1)' }));
    expect(screen.queryByRole('region', { name: 'Emails' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Contacts (1)' }));
    expect(screen.getByRole('region', { name: 'Emails' })).toBeInTheDocument();
  });

  it('shows only the newest answer when an older one arrives late', async () => {
    const { search, pending } = deferredSearch();
    render(<SearchScreen search={search} />);
    searchFor('first');
    searchFor('second');
    pending[1]?.resolve(answer([{ collection: 'emails', found: 1, hits: [email('Second')] }]));
    expect(await screen.findByText('Second')).toBeInTheDocument();
    pending[0]?.resolve(answer([{ collection: 'emails', found: 1, hits: [email('First')] }]));
    await act(() => Promise.resolve());
    expect(screen.getByText('Second')).toBeInTheDocument();
    expect(screen.queryByText('First')).toBeNull();
  });

  it('makes no request for one letter and clears earlier results', async () => {
    const { search, pending } = deferredSearch();
    render(<SearchScreen search={search} />);
    searchFor('ab');
    pending[0]?.resolve(answer([{ collection: 'emails', found: 1, hits: [email('Earlier')] }]));
    await screen.findByText('Earlier');
    searchFor(' x ');
    expect(search).toHaveBeenCalledTimes(1);
    expect(screen.queryByText('Earlier')).toBeNull();
    expect(screen.getByText('Search across everything')).toBeInTheDocument();
  });

  it('shows the total without chips or rows when counts come without hits', async () => {
    const search = vi.fn(() =>
      Promise.resolve(
        answer([
          { collection: 'emails', found: 12, hits: [] },
          { collection: 'contacts', found: 3, hits: [] },
        ]),
      ),
    );
    render(<SearchScreen search={search} />);
    searchFor('invoices');
    expect(await screen.findByText('15 results')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /All|Emails/ })).toBeNull();
    expect(screen.queryByText('No results found')).toBeNull();
  });

  it.each([
    ['no hits', () => Promise.resolve(answer([{ collection: 'emails', found: 0, hits: [] }]))],
    ['a failure', () => Promise.reject(new Error('Search failed: 500'))],
  ])('shows "No results found" after %s', async (_, outcome) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<SearchScreen search={vi.fn(outcome)} />);
    searchFor('<b>"quoted"</b>');
    expect(await screen.findByText('No results found')).toBeInTheDocument();
    expect(
      screen.getByText(
        'No matches for “<b>"quoted"</b>”. Try different keywords or check your spelling.',
      ),
    ).toBeInTheDocument();
  });

  it('lists an unknown collection under its own name and opens nothing from it', async () => {
    const search = vi.fn(() =>
      Promise.resolve(
        answer([
          {
            collection: 'invoices',
            found: 1,
            hits: [{ document: { id: 'i-1', name: 'INV-7', status: 'open' }, highlights: [] }],
          },
        ]),
      ),
    );
    render(<SearchScreen search={search} />);
    searchFor('inv');
    const section = within(await screen.findByRole('region', { name: 'invoices' }));
    expect(screen.getByRole('button', { name: 'invoices (1)' })).toBeInTheDocument();
    fireEvent.click(section.getByRole('button', { name: /INV-7/ }));
    expect(navigations).toEqual([]);
  });

  it('clears the field and results with the clear button, and makes no request without an organisation', async () => {
    const search = vi.fn(() =>
      Promise.resolve(answer([{ collection: 'emails', found: 1, hits: [email('Kept')] }])),
    );
    render(<SearchScreen search={search} />);
    searchFor('kept');
    await screen.findByText('Kept');
    fireEvent.click(screen.getByRole('button', { name: 'Clear search' }));
    expect(screen.getByPlaceholderText(SEARCH_PLACEHOLDER)).toHaveValue('');
    expect(screen.queryByText('Kept')).toBeNull();

    act(() => {
      orgStore.setState({ activeOrg: null });
    });
    searchFor('anything');
    expect(search).toHaveBeenCalledTimes(1);
  });
});
