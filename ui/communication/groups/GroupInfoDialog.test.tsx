import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../core/auth/authStore';
import { chatStore } from '../chat/chatStore';
import { encodeBody } from '../chat/codec';
import type { ChatMessage, ChatUser, Conversation } from '../chat/types';
import { GroupInfoDialog } from './GroupInfoDialog';

const client = vi.hoisted(() => ({
  request:
    vi.fn<(path: string, options?: { method?: string; body?: string }) => Promise<unknown>>(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
  updateMe: vi.fn<(changes: { avatar_url?: string }) => Promise<unknown>>(),
  getMe: vi.fn<() => Promise<unknown>>(),
}));
const reloadConversations = vi.hoisted(() => vi.fn(() => Promise.resolve([])));

vi.mock('../../core/api/client', () => ({ api: client }));
vi.mock('../chat/actions', () => ({
  chatActions: { reloadConversations },
  NOT_CONNECTED: 'Not connected',
}));

const users: ChatUser[] = [
  { id: 'me', display_name: 'Max Me', username: 'max', avatar_url: 'emoji:🐼' },
  { id: 'u-ana', display_name: 'Ana Lima', username: 'ana' },
];

const group = (myRole: string): Conversation => ({
  id: 'g1',
  conversation_type: 'group',
  name: 'Design',
  members: [{ user_id: 'me', role: myRole }, { user_id: 'u-ana' }],
  created_at: new Date(Date.now() - 3 * 24 * 3600 * 1000).toISOString(),
  updated_at: '',
});

const direct: Conversation = {
  id: 'd1',
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: 'u-ana' }],
  created_at: new Date().toISOString(),
  updated_at: '',
};

function message(id: string, type: string, body: string): ChatMessage {
  return {
    id,
    conversation_id: 'g1',
    sender_id: 'u-ana',
    message_type: type,
    ciphertext: encodeBody(body),
    plaintext: body,
    created_at: '',
    updated_at: '',
  };
}

const attachment = (mime: string) =>
  JSON.stringify({ attachment_id: 'a', file_name: 'f', file_size: 1, mime_type: mime });

function setup(conversation: Conversation, messages: ChatMessage[] = []) {
  authStore.setState({ userId: 'me' });
  const state = chatStore.getState();
  state.reset();
  state.setConversations([conversation]);
  state.cacheUsers(users);
  state.updatePresence('u-ana', 'online');
  state.setMessages(conversation.id, messages);
  const onClose = vi.fn();
  render(<GroupInfoDialog conversationId={conversation.id} onClose={onClose} />);
  return { user: userEvent.setup(), onClose };
}

beforeEach(() => {
  vi.clearAllMocks();
  client.request.mockResolvedValue({});
});

describe('group info dialog', () => {
  it('shows the group, its members and what was shared', () => {
    setup(group('member'), [
      message('1', 'image', attachment('image/png')),
      message('2', 'video', attachment('video/mp4')),
      message('3', 'file', attachment('image/jpeg')),
      message('4', 'file', attachment('application/pdf')),
      message('5', 'audio', attachment('audio/ogg')),
      message('6', 'text', 'hello'),
    ]);
    const dialog = screen.getByRole('dialog', { name: 'Group Info' });
    expect(within(dialog).getByRole('heading', { name: 'Design' })).toBeInTheDocument();
    expect(dialog).toHaveTextContent('2 members · 2 online');
    expect(dialog).toHaveTextContent('3 photos');
    expect(dialog).toHaveTextContent('2 files');
    expect(dialog).toHaveTextContent('Members (2)');
    expect(dialog).toHaveTextContent('Group created 3 days ago');
    // A plain member changes nothing.
    expect(screen.queryByRole('button', { name: 'Edit name' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Change group picture' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Add' })).not.toBeInTheDocument();
  });

  it('renames only to a non-blank name, and Escape cancels', async () => {
    const { user } = setup(group('admin'));
    await user.click(screen.getByRole('button', { name: 'Edit name' }));
    const field = screen.getByRole('textbox', { name: 'Group name' });
    expect(field).toHaveValue('Design');

    await user.clear(field);
    await user.type(field, '   {Enter}');
    expect(client.request).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Save name' })).toBeDisabled();

    await user.type(field, 'Other{Escape}');
    expect(screen.queryByRole('textbox', { name: 'Group name' })).not.toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Design' })).toBeInTheDocument();
    expect(client.request).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: 'Edit name' }));
    await user.clear(screen.getByRole('textbox', { name: 'Group name' }));
    await user.type(screen.getByRole('textbox', { name: 'Group name' }), '  Studio  {Enter}');
    await waitFor(() => {
      expect(screen.queryByRole('textbox', { name: 'Group name' })).not.toBeInTheDocument();
    });
    expect(client.request).toHaveBeenCalledWith('/conversations/g1', {
      method: 'PUT',
      body: JSON.stringify({ name: 'Studio' }),
    });
    expect(reloadConversations).toHaveBeenCalled();
  });

  it('keeps the typed name and says so when renaming fails', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.request.mockRejectedValue(new TypeError('Failed to fetch'));
    const { user } = setup(group('owner'));
    await user.click(screen.getByRole('button', { name: 'Edit name' }));
    await user.type(screen.getByRole('textbox', { name: 'Group name' }), ' 2');
    await user.click(screen.getByRole('button', { name: 'Save name' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('could not be saved');
    expect(log).toHaveBeenCalledWith('Failed to update name:', expect.any(TypeError));
    expect(screen.getByRole('textbox', { name: 'Group name' })).toHaveValue('Design 2');
  });

  it("keeps the picker open when the group's new picture cannot be saved", async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.request.mockRejectedValue(new TypeError('Failed to fetch'));
    const { user } = setup(group('admin'));
    await user.click(screen.getByRole('button', { name: 'Change group picture' }));
    await user.click(screen.getByRole('button', { name: 'Avatar 😎' }));
    const picker = screen.getByRole('dialog', { name: 'Choose Avatar' });
    expect(await within(picker).findByRole('alert')).toHaveTextContent('could not be saved');
    expect(client.request).toHaveBeenCalledWith('/conversations/g1', {
      method: 'PUT',
      body: JSON.stringify({ avatar_url: 'emoji:😎' }),
    });
    expect(log).toHaveBeenCalledWith('Failed to update avatar:', expect.any(TypeError));
  });

  it("shows a direct conversation's contact, and saves the user's own new picture", async () => {
    client.updateMe.mockImplementation((changes) =>
      Promise.resolve({ ...users[0], email: 'max@example.com', ...changes }),
    );
    const { user } = setup(direct);
    const dialog = screen.getByRole('dialog', { name: 'Contact Info' });
    expect(within(dialog).getByRole('heading', { name: 'Ana Lima' })).toBeInTheDocument();
    expect(dialog).toHaveTextContent('@ana·Online');
    expect(dialog).toHaveTextContent('Conversation started just now');
    expect(dialog).toHaveTextContent('Click the avatar to change your profile picture');

    await user.click(screen.getByRole('button', { name: 'Change your profile picture' }));
    await user.click(screen.getByRole('tab', { name: 'Animals' }));
    await user.click(screen.getByRole('button', { name: 'Avatar 🦊' }));
    await waitFor(() => {
      expect(screen.queryByRole('dialog', { name: 'Choose Avatar' })).not.toBeInTheDocument();
    });
    expect(client.updateMe).toHaveBeenCalledWith({ avatar_url: 'emoji:🦊' });
    expect(chatStore.getState().users.me?.avatar_url).toBe('emoji:🦊');
    expect(reloadConversations).toHaveBeenCalled();
  });
});
