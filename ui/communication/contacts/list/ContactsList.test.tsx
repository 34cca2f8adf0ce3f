import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../../core/auth/authStore';
import { contactsStore } from '../contactsStore';
import { contactsScreen } from '../screenState';
import type { UnifiedContact } from '../types';
import { ContactsList } from './ContactsList';

type Options = { method?: string; body?: string };
const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: Options) => Promise<unknown>>(),
  requestList: vi.fn<(path: string, options?: Options) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

const person = (name: string, contactId: string, userId?: string): UnifiedContact => ({
  contact_id: contactId,
  display_name: name,
  source: userId === undefined ? 'google' : 'platform',
  ...(userId === undefined
    ? { email: `${name.toLowerCase()}@mail.example` }
    : { user: { id: userId, username: name.toLowerCase() } }),
});

const unified = [
  person('Baraka', 'k-baraka', 'u-baraka'),
  person('amina', 'k-amina', 'u-amina'),
  person('Juma', 'k-juma'),
  person('Halima', 'k-halima'),
];
let members: string[] = [];
const removeFailsFor = new Set<string>();

beforeEach(() => {
  vi.clearAllMocks();
  authStore.setState({ userId: 'me' });
  contactsStore.getState().reset();
  contactsScreen.setState({
    selected: null,
    groups: [],
    groupId: null,
    groupMembers: null,
    duplicateCount: 0,
    syncedTotal: null,
  });
  members = ['k-amina', 'k-juma', 'k-halima'];
  removeFailsFor.clear();
  client.requestList.mockImplementation((path) => {
    if (path === '/contacts')
      return Promise.resolve([{ user: { id: 'u-baraka' } }, { user: { id: 'u-amina' } }]);
    if (path === '/contacts/all') return Promise.resolve(unified);
    if (path === '/contacts/groups')
      return Promise.resolve([
        { id: 'g1', name: 'Family', color: '#2196F3', member_count: members.length },
      ]);
    if (path === '/contacts/groups/g1/members')
      return Promise.resolve(members.map((contact_id) => ({ contact_id })));
    if (path.startsWith('/contacts/search'))
      return Promise.resolve([
        { user: { id: 'u-amina', username: 'amina' } },
        { user: { id: 'me', username: 'myself' } },
        { user: { id: 'u-new', username: 'neema', display_name: 'Neema' } },
      ]);
    return Promise.resolve([]);
  });
  client.request.mockImplementation((path, options) => {
    if (path === '/contacts/duplicates/count') return Promise.resolve({ count: 0 });
    const removal = /^\/contacts\/groups\/g1\/members\/(.+)$/.exec(path);
    if (removal && options?.method === 'DELETE') {
      const key = removal[1] ?? '';
      if (removeFailsFor.has(key)) return Promise.reject(new Error('HTTP 500'));
      members = members.filter((member) => member !== key);
    }
    return Promise.resolve({});
  });
});

const names = () =>
  screen
    .queryAllByTestId('contact-row')
    .map((row) => within(row).getAllByRole('button')[0]?.textContent ?? '');

describe('contacts list', () => {
  it('lists everyone sorted under letters, and filters at once while typing', async () => {
    const user = userEvent.setup();
    render(<ContactsList />);
    await waitFor(() => {
      expect(names()).toHaveLength(4);
    });
    expect(screen.getAllByTestId('letter-heading').map((h) => h.textContent)).toEqual([
      'A',
      'B',
      'H',
      'J',
    ]);
    expect(names()[0]).toContain('amina');

    await user.type(screen.getByPlaceholderText('Search contacts, users...'), 'JUMA@');
    expect(names()).toHaveLength(1);
    expect(names()[0]).toContain('Juma');
  });

  it('offers found users who are neither contacts nor me, and adds them', async () => {
    const user = userEvent.setup();
    render(<ContactsList />);
    await waitFor(() => {
      expect(names()).toHaveLength(4);
    });
    await user.type(screen.getByPlaceholderText('Search contacts, users...'), 'n');
    const found = await screen.findAllByTestId('user-result', {}, { timeout: 2000 });
    expect(found.map((row) => row.textContent)).toEqual([expect.stringContaining('Neema')]);
    expect(client.requestList).toHaveBeenCalledWith(
      '/contacts/search?q=n',
      {},
      expect.any(Function),
    );

    await user.click(
      within(found[0] as HTMLElement).getByRole('button', { name: /Add to contacts/ }),
    );
    await waitFor(() => {
      expect(screen.queryAllByTestId('user-result')).toHaveLength(0);
    });
    expect(client.request).toHaveBeenCalledWith('/contacts', {
      method: 'POST',
      body: '{"user_id":"u-new"}',
    });
    expect(contactsStore.getState().contacts.at(-1)).toMatchObject({
      user: { id: 'u-new' },
      is_blocked: false,
      is_favorite: false,
    });
  });

  it('removes the checked members of a group, waiting for all even when one fails', async () => {
    const user = userEvent.setup();
    removeFailsFor.add('k-halima');
    render(<ContactsList />);
    await user.click(await screen.findByRole('button', { name: /^Family\d+$/ }));
    await waitFor(() => {
      expect(names()).toHaveLength(3);
    });
    await user.click(screen.getByRole('button', { name: 'Select' }));
    await user.click(screen.getByRole('button', { name: 'Select all' }));
    expect(screen.getByRole('button', { name: 'Remove 3' })).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Deselect all' })).toBeInTheDocument();
    await user.click(screen.getByRole('checkbox', { name: 'Select amina' }));
    expect(screen.getByRole('button', { name: 'Select all' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Remove 2' }));

    await waitFor(() => {
      expect(names()).toEqual([
        expect.stringContaining('amina'),
        expect.stringContaining('Halima'),
      ]);
    });
    const deletes = client.request.mock.calls.filter(([, options]) => options?.method === 'DELETE');
    expect(deletes.map(([path]) => path).sort()).toEqual([
      '/contacts/groups/g1/members/k-halima',
      '/contacts/groups/g1/members/k-juma',
    ]);
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.getByRole('button', { name: /^Family\d+$/ }).textContent).toContain('2');
  });
});
