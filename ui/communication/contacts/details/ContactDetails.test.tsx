import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { chatStore } from '../../chat/chatStore';
import { contactsStore } from '../contactsStore';
import { contactsScreen } from '../screenState';
import { ContactsMain } from './ContactsMain';

type Options = { method?: string; body?: string };
const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: Options) => Promise<unknown>>(),
  requestList: vi.fn<(path: string, options?: Options) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));
const calls = vi.hoisted(() => ({ callUser: vi.fn() }));
vi.mock('../../calls', () => calls);

const baraka = {
  id: 'u-b',
  username: 'baraka',
  display_name: 'Baraka Mwita',
  status_text: 'On site',
};
const conversation = {
  id: 'conv-1',
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: 'u-b' }],
  updated_at: '2026-01-01T00:00:00Z',
};

beforeEach(() => {
  vi.clearAllMocks();
  chatStore.getState().reset();
  contactsStore.getState().reset();
  contactsStore
    .getState()
    .setContacts([
      { user: baraka, is_blocked: false, is_favorite: false, added_at: '2025-06-02T10:00:00Z' },
    ]);
  contactsScreen.setState({ selected: { user: baraka, contactId: 'k-b' }, duplicatesOpen: false });
  client.requestList.mockImplementation((path) =>
    Promise.resolve(path === '/conversations' ? [conversation] : []),
  );
  client.request.mockImplementation((path) => {
    if (path === '/contacts/k-b/details')
      return Promise.resolve({
        id: 'k-b',
        display_name: 'Baraka Mwita',
        phones: [{ id: 'p', label: 'Work', phone_number: '+255 700 1', is_primary: true }],
        organizations: [
          { id: 'o', organization: 'Acme', job_title: 'Driver', department: 'Fleet' },
        ],
      });
    if (path === '/conversations') return Promise.resolve(conversation);
    return Promise.resolve({});
  });
});

describe('contact details', () => {
  it('shows the contact with honest encryption wording and the loaded cards', async () => {
    render(<ContactsMain />);
    expect(screen.getByRole('heading', { name: 'Baraka Mwita' })).toBeInTheDocument();
    expect(screen.getByText('“On site”')).toBeInTheDocument();
    expect(screen.getByText('Encrypted in transit (TLS)')).toBeInTheDocument();
    expect(screen.queryByText(/Signal Protocol/)).toBeNull();
    const phones = await screen.findByRole('region', { name: 'PHONES' });
    expect(within(phones).getByText('Primary')).toBeInTheDocument();
    expect(screen.getByText('Driver (Fleet)')).toBeInTheDocument();
  });

  it('calls only while the person is reachable', async () => {
    const user = userEvent.setup();
    render(<ContactsMain />);
    expect(screen.getByRole('button', { name: 'Voice' })).toBeDisabled();
    chatStore.getState().updatePresence('u-b', 'away');
    await user.click(await screen.findByRole('button', { name: 'Video' }));
    expect(calls.callUser).toHaveBeenCalledWith(
      expect.objectContaining({ id: 'u-b' }),
      'u-b',
      'video',
    );
    expect(screen.getByText('Away')).toBeInTheDocument();
  });

  it('opens the direct conversation and shows it in Chats', async () => {
    const user = userEvent.setup();
    const tabs: string[] = [];
    window.addEventListener('velmora:navigate', (event) => {
      tabs.push((event as CustomEvent<{ tab: string }>).detail.tab);
    });
    render(<ContactsMain />);
    await user.click(screen.getByRole('button', { name: 'Message' }));
    await waitFor(() => {
      expect(chatStore.getState().activeConversationId).toBe('conv-1');
    });
    expect(client.request).toHaveBeenCalledWith('/conversations', {
      method: 'POST',
      body: JSON.stringify({ conversation_type: 'direct', member_ids: ['u-b'] }),
    });
    expect(chatStore.getState().users['u-b']).toMatchObject({ display_name: 'Baraka Mwita' });
    expect(tabs).toEqual(['chats']);
  });

  it('stars, then blocks: the store follows and the selection clears', async () => {
    const user = userEvent.setup();
    render(<ContactsMain />);
    await user.click(screen.getByRole('button', { name: 'Star' }));
    await screen.findByRole('button', { name: 'Starred' });
    expect(client.request).toHaveBeenCalledWith('/contacts/u-b/favorite', { method: 'POST' });
    await user.click(screen.getByRole('button', { name: 'Block user' }));
    await screen.findByText('Select a contact');
    expect(contactsStore.getState().contacts[0]).toMatchObject({
      is_blocked: true,
      is_favorite: true,
    });
  });

  it('keeps the selection when blocking fails', async () => {
    const user = userEvent.setup();
    client.request.mockImplementation((path) =>
      path.endsWith('/block') ? Promise.reject(new Error('HTTP 500')) : Promise.resolve({}),
    );
    render(<ContactsMain />);
    await user.click(screen.getByRole('button', { name: 'Block user' }));
    await waitFor(() => {
      expect(client.request).toHaveBeenCalledWith('/contacts/u-b/block', { method: 'POST' });
    });
    expect(screen.getByRole('heading', { name: 'Baraka Mwita' })).toBeInTheDocument();
    expect(contactsStore.getState().contacts[0]?.is_blocked).toBe(false);
  });
});
