import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../core/auth/authStore';
import { chatStore } from '../chat/chatStore';
import type { ChatUser, Conversation } from '../chat/types';
import { MembersDialog } from './MembersDialog';

const client = vi.hoisted(() => ({
  request:
    vi.fn<(path: string, options?: { method?: string; body?: string }) => Promise<unknown>>(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
}));
const reloadConversations = vi.hoisted(() => vi.fn(() => Promise.resolve([])));

vi.mock('../../core/api/client', () => ({ api: client }));
vi.mock('../chat/actions', () => ({
  chatActions: { reloadConversations },
  NOT_CONNECTED: 'Not connected',
}));

const users: ChatUser[] = [
  { id: 'u-own', display_name: 'Olga Owner', username: 'olga' },
  { id: 'me', display_name: 'Max Me', username: 'max' },
  { id: 'u-adm', display_name: 'Ada Admin', username: 'ada' },
  { id: 'u-zed', display_name: 'Zed Online', username: 'zed' },
  { id: 'u-abe', display_name: 'Abe Offline', username: 'abe' },
];

function group(myRole: string): Conversation {
  return {
    id: 'g1',
    conversation_type: 'group',
    name: 'Team',
    members: [
      { user_id: 'u-abe', role: 'member', status: 'pending' },
      { user_id: 'u-zed' },
      { user_id: 'me', role: myRole },
      { user_id: 'u-adm', role: 'admin' },
      { user_id: 'u-own', role: 'owner' },
      { user_id: 'u-unknown-1234', role: 'member' },
    ],
    updated_at: '2025-01-01T00:00:00Z',
  };
}

function setup(myRole = 'admin') {
  authStore.setState({ userId: 'me' });
  const state = chatStore.getState();
  state.reset();
  state.setConversations([group(myRole)]);
  state.cacheUsers(users);
  state.updatePresence('u-zed', 'online');
  state.updatePresence('u-own', 'offline');
  render(<MembersDialog conversationId="g1" onClose={() => undefined} />);
  return userEvent.setup();
}

const row = (userId: string) => screen.getByTestId(`member-${userId}`);
const menuButton = (userId: string) => within(row(userId)).queryByRole('button');

beforeEach(() => {
  vi.clearAllMocks();
  client.request.mockResolvedValue({});
});

describe('group members dialog', () => {
  it('lists owner, admins, then members, online first, with counts, names and pending status', () => {
    setup();
    expect(screen.getByText('6 members · 2 online')).toBeInTheDocument();
    const order = screen.getAllByRole('listitem').map((item) => item.dataset.testid);
    expect(order).toEqual([
      'member-u-own',
      'member-me',
      'member-u-adm',
      'member-u-zed',
      'member-u-abe',
      'member-u-unknown-1234',
    ]);
    expect(row('u-own')).toHaveTextContent('Owner');
    expect(row('me')).toHaveTextContent('Max Me(you)');
    expect(row('u-abe')).toHaveTextContent('· Pending');
    expect(row('u-zed')).not.toHaveTextContent('Pending');
    expect(row('u-unknown-1234')).toHaveTextContent('u-unknow');
  });

  it("offers an admin no actions on the owner's row nor on their own", async () => {
    const user = setup('admin');
    expect(menuButton('u-own')).toBeNull();
    expect(menuButton('me')).toBeNull();
    for (const id of ['u-adm', 'u-zed', 'u-abe']) expect(menuButton(id)).not.toBeNull();
    expect(screen.getByRole('button', { name: 'Add members' })).toBeInTheDocument();

    const items = async (id: string) => {
      await user.click(menuButton(id) as HTMLElement);
      const labels = screen.getAllByRole('menuitem').map((item) => item.textContent);
      await user.keyboard('{Escape}');
      return labels;
    };
    expect(await items('u-adm')).toEqual(['Remove Admin', 'Remove from group']);
    expect(await items('u-zed')).toEqual(['Make Admin', 'Remove from group']);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('offers plain members no actions at all', () => {
    setup('member');
    expect(screen.queryByRole('button', { name: /^Actions for/ })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Add members' })).not.toBeInTheDocument();
  });

  it.each([
    ['u-zed', 'Make Admin', 'PUT', '/conversations/g1/members/u-zed/role', { role: 'admin' }],
    ['u-adm', 'Remove Admin', 'PUT', '/conversations/g1/members/u-adm/role', { role: 'member' }],
    ['u-zed', 'Remove from group', 'DELETE', '/conversations/g1/members/u-zed', undefined],
  ])('%s: "%s" calls the service and reloads the list', async (id, item, method, path, body) => {
    const user = setup('owner');
    await user.click(menuButton(id) as HTMLElement);
    await user.click(screen.getByRole('menuitem', { name: item }));
    await waitFor(() => {
      expect(reloadConversations).toHaveBeenCalled();
    });
    const [calledPath, options] = client.request.mock.calls[0] ?? [];
    expect(calledPath).toBe(path);
    expect(options?.method).toBe(method);
    expect(options?.body === undefined ? undefined : JSON.parse(options.body)).toEqual(body);
  });

  it('shows a failed change in the dialog and logs it', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.request.mockRejectedValue(new TypeError('Failed to fetch'));
    const user = setup('owner');
    await user.click(menuButton('u-adm') as HTMLElement);
    await user.click(screen.getByRole('menuitem', { name: 'Remove from group' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not remove this member');
    expect(log).toHaveBeenCalledWith('Failed to remove member:', expect.any(TypeError));
    expect(reloadConversations).not.toHaveBeenCalled();
    expect(row('u-adm')).toBeInTheDocument();
  });

  it('finds people who are not in the group yet and adds them', async () => {
    const newcomer: ChatUser = { id: 'u-new', display_name: 'Nia New', username: 'nia' };
    client.requestList.mockResolvedValue([...users, newcomer]);
    const user = setup();
    await user.click(screen.getByRole('button', { name: 'Add members' }));
    await user.type(screen.getByPlaceholderText('Search users to add...'), 'n');
    const found = (await screen.findByText('Nia New')).closest('li') as HTMLElement;
    // Neither the user nor members are offered.
    expect(screen.getAllByRole('button', { name: 'Add' })).toHaveLength(1);

    await user.click(within(found).getByRole('button', { name: 'Add' }));
    await waitFor(() => {
      expect(reloadConversations).toHaveBeenCalled();
    });
    expect(client.request).toHaveBeenCalledWith('/conversations/g1/members', {
      method: 'POST',
      body: JSON.stringify({ user_id: 'u-new' }),
    });
  });
});
