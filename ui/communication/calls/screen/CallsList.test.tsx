import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../../core/auth/authStore';
import { chatStore } from '../../chat/chatStore';
import { encodeBody } from '../../chat/codec';
import type { ChatMessage, Conversation } from '../../chat/types';
import { deferred } from '../testMedia';
import { CallsList } from './CallsList';

const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: { method?: string }) => Promise<unknown>>(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

const direct = (id: string, partner: string): Conversation => ({
  id,
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: partner }],
  updated_at: '2026-03-01T00:00:00Z',
});

const wire = (conversationId: string, text: string, at: string, sender = 'x') => ({
  id: `${conversationId}-${at}`,
  conversation_id: conversationId,
  sender_id: sender,
  message_type: 'system',
  ciphertext: encodeBody(text),
  created_at: at,
  updated_at: at,
});

const held = (conversationId: string, text: string, at: string, sender = 'x'): ChatMessage => ({
  ...wire(conversationId, text, at, sender),
  plaintext: text,
});

beforeEach(() => {
  vi.clearAllMocks();
  authStore.setState({ userId: 'me' });
  const state = chatStore.getState();
  state.reset();
  state.cacheUsers([
    { id: 'ana', display_name: 'Ana Lima' },
    { id: 'bo', display_name: 'Bo Chen' },
    { id: 'cy', display_name: 'Cy Park' },
  ]);
  client.requestList.mockResolvedValue([]);
});

const rows = () => screen.queryAllByTestId('call-row');

describe('call history list', () => {
  it('loads the history of conversations without messages, one at a time', async () => {
    const first = deferred<unknown[]>();
    client.requestList.mockImplementation((path) =>
      path.startsWith('/conversations/c-ana/') ? first.promise : Promise.resolve([]),
    );
    const state = chatStore.getState();
    state.setConversations([direct('c-ana', 'ana'), direct('c-bo', 'bo'), direct('c-cy', 'cy')]);
    state.setMessages('c-bo', [held('c-bo', '📞 Voice call · 1:00', '2026-03-01T08:00:00Z', 'bo')]);
    render(<CallsList />);
    await waitFor(() => {
      expect(client.requestList).toHaveBeenCalledOnce();
    });
    first.resolve([
      wire('c-ana', '📹 Video call · Missed', '2026-03-02T09:00:00Z', 'ana'),
      wire('c-ana', '📞 Voice call · 0:10', '2026-03-01T09:00:00Z', 'me'),
    ]);
    await waitFor(() => {
      expect(rows()).toHaveLength(2);
    });
    expect(client.requestList.mock.calls.map(([path]) => path)).toEqual([
      '/conversations/c-ana/messages',
      '/conversations/c-cy/messages',
    ]);
    expect(chatStore.getState().messages['c-ana']?.map((m) => m.plaintext)).toEqual([
      '📞 Voice call · 0:10',
      '📹 Video call · Missed',
    ]);
    const [ana, bo] = rows();
    expect(ana).toHaveTextContent(/Ana Lima\(2\)Missed/);
    expect(within(ana as HTMLElement).getByLabelText('Video call')).toBeInTheDocument();
    expect(bo).toHaveTextContent(/Bo ChenIncoming/);
  });

  it('filters by name, says when there is nothing, and opens a conversation on click', async () => {
    const user = userEvent.setup();
    const state = chatStore.getState();
    state.setConversations([direct('c-ana', 'ana'), direct('c-bo', 'bo')]);
    state.setMessages('c-ana', [
      held('c-ana', '📞 Voice call · 1:00', '2026-03-01T08:00:00Z', 'me'),
    ]);
    state.setMessages('c-bo', [held('c-bo', 'hello', '2026-03-01T08:00:00Z')]);
    render(<CallsList />);
    expect(rows()).toHaveLength(1);
    expect(rows()[0]).toHaveTextContent('Outgoing');
    await user.type(screen.getByPlaceholderText('Search'), 'zed');
    expect(screen.getByText('No call history')).toBeInTheDocument();
    expect(screen.queryByRole('region', { name: 'Favorites' })).not.toBeInTheDocument();
    await user.clear(screen.getByPlaceholderText('Search'));
    await user.click(rows()[0] as HTMLElement);
    expect(chatStore.getState().activeConversationId).toBe('c-ana');
  });

  it('shows starred direct conversations and stars more in the chat store only', async () => {
    const user = userEvent.setup();
    const state = chatStore.getState();
    state.setConversations([direct('c-ana', 'ana'), direct('c-bo', 'bo'), direct('c-cy', 'cy')]);
    for (const id of ['c-ana', 'c-bo', 'c-cy']) state.setMessages(id, [held(id, 'hi', '2026')]);
    state.setFavorites(['c-ana']);
    render(<CallsList />);
    const favorites = screen.getByRole('region', { name: 'Favorites' });
    expect(within(favorites).getByRole('button', { name: /Ana Lima/ })).toHaveTextContent('Ana');

    await user.click(within(favorites).getByRole('button', { name: 'Add favorite' }));
    expect(within(favorites).getByText('Frequently contacted')).toBeInTheDocument();
    await user.type(within(favorites).getByPlaceholderText('Search contacts...'), 'park');
    expect(within(favorites).getByText('Results')).toBeInTheDocument();
    await user.click(within(favorites).getByRole('button', { name: /Cy Park/, pressed: false }));
    expect(chatStore.getState().favorites).toEqual(new Set(['c-ana', 'c-cy']));
    expect(client.request).not.toHaveBeenCalled();
    await user.click(within(favorites).getByRole('button', { name: 'Done' }));
    expect(within(favorites).queryByText('Results')).not.toBeInTheDocument();
    expect(within(favorites).getAllByRole('button')).toHaveLength(3);
  });
});
