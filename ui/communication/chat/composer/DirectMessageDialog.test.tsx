import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NotConnectedError, type QueuedFile } from '../actions';
import { chatStore } from '../chatStore';
import type { Conversation } from '../types';
import { DirectMessageDialog } from './DirectMessageDialog';

const actions = vi.hoisted(() => ({
  openDirect: vi.fn<(userId: string) => Promise<Conversation>>(),
  reloadConversations: vi.fn<() => Promise<Conversation[] | null>>(),
  sendFiles:
    vi.fn<
      (
        conversationId: string,
        queue: QueuedFile[],
        onChange: (item: QueuedFile) => void,
      ) => Promise<void>
    >(),
  sendText: vi.fn<(conversationId: string, text: string, replyToId?: string) => void>(),
}));

vi.mock('../actions', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../actions')>()),
  chatActions: actions,
}));

const conversation: Conversation = {
  id: 'dm-1',
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: 'u2' }],
  updated_at: '2024-01-01T10:00:00Z',
};

let sentFiles: string[];

beforeEach(() => {
  vi.useFakeTimers();
  for (const mock of Object.values(actions)) mock.mockReset();
  sentFiles = [];
  actions.openDirect.mockResolvedValue(conversation);
  // The list reload is not waited for: it never settles here.
  actions.reloadConversations.mockReturnValue(new Promise(() => undefined));
  actions.sendFiles.mockImplementation((_id, queue, onChange) => {
    for (const item of queue) {
      if (item.sent) continue;
      sentFiles.push(item.file.name);
      item.sent = true;
      onChange(item);
    }
    return Promise.resolve();
  });
  chatStore.getState().updatePresence('u2', 'online');
});

afterEach(() => {
  vi.useRealTimers();
});

function show() {
  const onClose = vi.fn();
  render(<DirectMessageDialog user={{ id: 'u2', display_name: 'Bob' }} onClose={onClose} />);
  return { onClose, field: screen.getByPlaceholderText('Write a message to Bob...') };
}

async function settle() {
  await act(async () => {
    for (let turn = 0; turn < 5; turn += 1) await Promise.resolve();
  });
}

describe('the direct message dialog', () => {
  it('opens the conversation, sends files then text, and closes 1.5 s after "Message sent!"', async () => {
    const { onClose, field } = show();
    expect(screen.getByRole('heading', { name: 'Message Bob' })).toBeInTheDocument();
    expect(screen.getByText('Online — Direct message')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Choose files'), {
      target: { files: [new File(['x'], 'notes.txt', { type: 'text/plain' })] },
    });
    fireEvent.change(field, { target: { value: ' see attached ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    await settle();

    expect(actions.openDirect).toHaveBeenCalledWith('u2');
    expect(actions.reloadConversations).toHaveBeenCalledTimes(1);
    expect(sentFiles).toEqual(['notes.txt']);
    expect(actions.sendText).toHaveBeenCalledWith('dm-1', ' see attached ');
    expect(screen.getByText('Message sent!')).toBeInTheDocument();
    expect(screen.getByText('Sent to Bob')).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(1499);
    });
    expect(onClose).not.toHaveBeenCalled();
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('shows why a send failed and tries again without sending the files twice', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    actions.sendText.mockImplementationOnce(() => {
      throw new NotConnectedError();
    });
    const { onClose, field } = show();
    fireEvent.change(screen.getByLabelText('Choose photos or videos'), {
      target: { files: [new File(['x'], 'cat.png', { type: 'image/png' })] },
    });
    fireEvent.change(field, { target: { value: 'look' } });
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('Not connected');
    expect(logged).toHaveBeenCalledWith('Failed to send DM:', expect.any(NotConnectedError));
    expect(field).toHaveValue('look');

    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await settle();
    expect(sentFiles).toEqual(['cat.png']);
    expect(actions.sendText).toHaveBeenCalledTimes(2);
    expect(screen.getByText('Message sent!')).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('closes on Escape, but Escape in the attach menu only closes the menu', () => {
    chatStore.getState().updatePresence('u2', 'offline');
    const { onClose } = show();
    expect(screen.getByText('Offline — Direct message')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Attach' }));
    expect(screen.queryByRole('menuitem', { name: /Contact/ })).not.toBeInTheDocument();
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
