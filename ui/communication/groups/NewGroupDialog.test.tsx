import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../core/auth/authStore';
import { tabStore } from '../../core/workspace/tabs';
import { chatStore } from '../chat/chatStore';
import type { ChatUser } from '../chat/types';
import { NewGroupDialog } from './NewGroupDialog';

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

const people: ChatUser[] = [
  { id: 'me', display_name: 'Me Myself', username: 'me' },
  { id: 'u-ana', display_name: 'Ana Lima', username: 'ana' },
  { id: 'u-bo', display_name: 'Bo Chen', username: 'bo' },
];

const searches = () =>
  client.requestList.mock.calls.filter(([path]) => path.startsWith('/users/search'));

beforeEach(() => {
  vi.clearAllMocks();
  authStore.setState({ userId: 'me' });
  chatStore.getState().reset();
  tabStore.setState({ activeTab: 'mail' });
  client.requestList.mockResolvedValue(people);
});

function setup() {
  const onClose = vi.fn();
  render(<NewGroupDialog onClose={onClose} />);
  return { onClose, user: userEvent.setup() };
}

const createButton = () => screen.getAllByRole('button').at(-1) as HTMLElement;

describe('new group dialog', () => {
  it('searches once typing pauses, never offers the user, and counts the chosen in its texts', async () => {
    const { user } = setup();
    expect(screen.getByText('Search for users to add to your group')).toBeInTheDocument();
    expect(createButton()).toHaveTextContent('Add members to create group');
    expect(createButton()).toBeDisabled();

    await user.type(screen.getByPlaceholderText('Search users to add...'), 'an');
    await screen.findByText('Ana Lima');
    expect(searches()).toEqual([['/users/search?q=an']]);
    expect(screen.queryByText('Me Myself')).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: /^Ana Lima/ }));
    expect(screen.getByText('1 member selected')).toBeInTheDocument();
    expect(createButton()).toHaveTextContent('Create Group (1 member + you)');

    await user.click(screen.getByRole('button', { name: /^Bo Chen/ }));
    expect(screen.getByText('2 members selected')).toBeInTheDocument();
    expect(createButton()).toHaveTextContent('Create Group (2 members + you)');

    // A chip's cross and a second click on a result both take a user out again.
    await user.click(screen.getByRole('button', { name: 'Remove Ana Lima' }));
    await user.click(screen.getByRole('button', { name: /^Bo Chen/ }));
    expect(createButton()).toHaveTextContent('Add members to create group');
  });

  it('shows when a search finds nobody', async () => {
    client.requestList.mockResolvedValue([people[0]]);
    const { user } = setup();
    await user.type(screen.getByPlaceholderText('Search users to add...'), 'me');
    expect(await screen.findByText('No users found')).toBeInTheDocument();
  });

  it('names a group left unnamed after its size, then opens it in the chats tab', async () => {
    let answer!: (value: unknown) => void;
    client.request.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const { user, onClose } = setup();
    await user.type(screen.getByLabelText('Group name'), '   ');
    await user.type(screen.getByPlaceholderText('Search users to add...'), 'o');
    await user.click(await screen.findByRole('button', { name: /^Ana Lima/ }));
    await user.click(screen.getByRole('button', { name: /^Bo Chen/ }));

    await user.click(createButton());
    expect(createButton()).toHaveTextContent('Creating...');
    const [path, options] = client.request.mock.calls[0] ?? [];
    expect(path).toBe('/conversations');
    expect(options?.method).toBe('POST');
    expect(JSON.parse(options?.body ?? '')).toEqual({
      conversation_type: 'group',
      name: 'Group (3)',
      member_ids: ['u-ana', 'u-bo'],
    });

    answer({ id: 'c-new', conversation_type: 'group', members: [], updated_at: '' });
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
    expect(reloadConversations).toHaveBeenCalled();
    expect(chatStore.getState().activeConversationId).toBe('c-new');
    expect(chatStore.getState().users['u-bo']?.display_name).toBe('Bo Chen');
    expect(tabStore.getState().activeTab).toBe('chats');
  });

  it('keeps everything and says so when the group cannot be created', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.request.mockRejectedValue(new TypeError('Failed to fetch'));
    const { user, onClose } = setup();
    await user.type(screen.getByLabelText('Group name'), ' Design ');
    await user.type(screen.getByPlaceholderText('Search users to add...'), 'ana');
    await user.click(await screen.findByRole('button', { name: /^Ana Lima/ }));
    await user.click(createButton());

    expect(await screen.findByRole('alert')).toHaveTextContent('could not be created');
    expect(log).toHaveBeenCalledWith('Failed to create group:', expect.any(TypeError));
    expect(JSON.parse(client.request.mock.calls[0]?.[1]?.body ?? '')).toMatchObject({
      name: 'Design',
    });
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Group name')).toHaveValue(' Design ');
    expect(createButton()).toHaveTextContent('Create Group (1 member + you)');
  });
});
