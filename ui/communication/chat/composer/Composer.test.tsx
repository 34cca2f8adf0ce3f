import { act, fireEvent, render, screen } from '@testing-library/react';
import { createRef, type Ref } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RealtimeEvent } from '../../../core/realtime/realtimeChannel';
import { createChatActions, NotConnectedError } from '../actions';
import type { ChatApi } from '../chatApi';
import { createChatStore } from '../chatStore';
import type { AttachmentDescriptor, ChatMessage } from '../types';
import { Composer, type ComposerHandle } from './Composer';
import { forgetDrafts } from './drafts';

const actions = vi.hoisted(() => ({
  sendText: vi.fn<(conversationId: string, text: string, replyToId?: string) => void>(),
  sendFiles: vi.fn(),
  sendContact: vi.fn<(conversationId: string, name: string, reach: string) => void>(),
  sendLocation: vi.fn(),
  typing: vi.fn<(conversationId: string, isTyping: boolean) => void>(),
}));

vi.mock('../actions', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../actions')>()),
  chatActions: actions,
}));

vi.mock('../../display', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../display')>()),
  EmojiPicker: ({ onSelect }: { onSelect: (emoji: string) => void }) => (
    <button
      type="button"
      onClick={() => {
        onSelect('😀');
      }}
    >
      pick 😀
    </button>
  ),
}));

/** File messages that reached the channel, and the uploads asked for, by file name. */
let fileMessages: RealtimeEvent[];
let uploads: string[];
let failUpload: ((file: File) => Error | null) | null;

beforeEach(() => {
  for (const mock of Object.values(actions)) mock.mockReset();
  forgetDrafts();
  fileMessages = [];
  uploads = [];
  failUpload = null;
  // Files go through the real pipeline, on a channel and an upload of the test's own.
  const real = createChatActions({
    store: createChatStore(),
    api: {} as ChatApi,
    send: (message) => {
      fileMessages.push(message);
      return true;
    },
    upload: (file, onProgress) => {
      uploads.push(file.name);
      const failure = failUpload?.(file) ?? null;
      if (failure !== null) return Promise.reject(failure);
      onProgress(1);
      return Promise.resolve<AttachmentDescriptor>({
        attachment_id: `att-${file.name}`,
        file_name: file.name,
        file_size: file.size,
        mime_type: file.type || 'application/octet-stream',
      });
    },
    myId: () => 'me',
    now: () => new Date(),
    isWatching: () => true,
  });
  actions.sendFiles.mockImplementation((...args: Parameters<typeof real.sendFiles>) =>
    real.sendFiles(...args),
  );
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
});

const reply: ChatMessage = {
  id: 'm1',
  conversation_id: 'c1',
  sender_id: 'u2',
  message_type: 'text',
  ciphertext: [],
  plaintext: 'Lunch at\nnoon?',
  created_at: '2024-01-01T10:00:00Z',
  updated_at: '2024-01-01T10:00:00Z',
};

function show(
  replyTo: ChatMessage | null = null,
  conversationId = 'c1',
  ref?: Ref<ComposerHandle>,
) {
  const onClearReply = vi.fn();
  const view = render(
    <Composer
      ref={ref}
      conversationId={conversationId}
      replyTo={replyTo}
      replyName="Alice"
      onClearReply={onClearReply}
    />,
  );
  const field = screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'Message' });
  return { ...view, onClearReply, field };
}

const type = (field: HTMLElement, value: string) => {
  fireEvent.change(field, { target: { value } });
};

const enter = (field: HTMLElement, init: KeyboardEventInit = {}) => {
  fireEvent.keyDown(field, { key: 'Enter', ...init });
};

const sendButton = () => screen.getByRole('button', { name: 'Send' });

async function settle() {
  await act(async () => {
    for (let turn = 0; turn < 5; turn += 1) await Promise.resolve();
  });
}

function choose(...files: File[]) {
  fireEvent.change(screen.getByLabelText('Choose files'), { target: { files } });
}

const file = (name: string, text = 'data', type = 'text/plain') => new File([text], name, { type });

const chipNames = () =>
  screen
    .queryAllByRole('button', { name: /^Remove / })
    .map((button) => button.getAttribute('aria-label'));

describe('sending text', () => {
  it.each([
    { keys: {}, sends: true },
    { keys: { shiftKey: true }, sends: false },
    { keys: { isComposing: true }, sends: false },
  ])('Enter with $keys sends: $sends', ({ keys, sends }) => {
    const { field } = show();
    type(field, 'hello');
    enter(field, keys);
    expect(actions.sendText).toHaveBeenCalledTimes(sends ? 1 : 0);
  });

  it('sends the text as typed, quoting the reply, then clears text and reply', async () => {
    const handle = createRef<ComposerHandle>();
    const { field, onClearReply } = show(reply, 'c1', handle);
    act(() => {
      handle.current?.focus();
    });
    expect(document.activeElement).toBe(field);
    expect(screen.getByText('Replying to Alice')).toBeInTheDocument();
    expect(screen.getByText('Lunch at noon?')).toBeInTheDocument();
    expect(sendButton()).toBeDisabled();
    type(field, '   ');
    expect(sendButton()).toBeDisabled();
    type(field, '  on my way \n');
    fireEvent.click(sendButton());
    await settle();
    expect(actions.sendText).toHaveBeenCalledWith('c1', '  on my way \n', 'm1');
    expect(field.value).toBe('');
    expect(onClearReply).toHaveBeenCalledTimes(1);
  });

  it.each([
    { message_type: 'system', plaintext: 'Alice joined', shown: 'Alice joined' },
    { message_type: 'image', plaintext: '{"attachment_id":"a"}', shown: '[image]' },
  ])('quotes a $message_type message as "$shown"', (fields) => {
    show({ ...reply, ...fields });
    expect(screen.getByText(fields.shown)).toBeInTheDocument();
  });

  it('keeps text and reply when the channel dropped the message, until a send goes through', async () => {
    actions.sendText.mockImplementationOnce(() => {
      throw new NotConnectedError();
    });
    const { field, onClearReply } = show(reply);
    type(field, 'are you there?');
    enter(field);
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('Not connected');
    expect(field.value).toBe('are you there?');
    expect(screen.getByText('Replying to Alice')).toBeInTheDocument();
    expect(onClearReply).not.toHaveBeenCalled();

    enter(field);
    await settle();
    expect(actions.sendText).toHaveBeenLastCalledWith('c1', 'are you there?', 'm1');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(field.value).toBe('');
  });

  it('keeps each conversation’s unsent text', () => {
    const { field, rerender } = show(null, 'c1');
    type(field, 'draft for one');
    const again = (conversationId: string) => {
      rerender(<Composer conversationId={conversationId} replyTo={null} onClearReply={vi.fn()} />);
      return screen.getByRole<HTMLTextAreaElement>('textbox', { name: 'Message' });
    };
    expect(again('c2').value).toBe('');
    expect(actions.typing).toHaveBeenLastCalledWith('c1', false);
    expect(again('c1').value).toBe('draft for one');
  });
});

describe('files', () => {
  it('sends queued files, then the text without quoting; a failed upload keeps what is unsent', async () => {
    failUpload = (chosen) => (chosen.name === 'b.pdf' ? new Error('quota exceeded') : null);
    const { field, onClearReply } = show(reply);
    choose(file('a.txt'), file('b.pdf', 'pdf', 'application/pdf'));
    expect(chipNames()).toEqual(['Remove a.txt', 'Remove b.pdf']);
    type(field, 'the papers');
    fireEvent.click(sendButton());
    await settle();

    expect(screen.getByRole('alert')).toHaveTextContent('Upload failed: quota exceeded');
    expect(chipNames()).toEqual(['Remove b.pdf']);
    expect(field.value).toBe('the papers');
    expect(actions.sendText).not.toHaveBeenCalled();
    expect(fileMessages).toHaveLength(1);

    failUpload = null;
    fireEvent.click(sendButton());
    await settle();
    expect(uploads).toEqual(['a.txt', 'b.pdf', 'b.pdf']);
    expect(fileMessages).toHaveLength(2);
    expect(actions.sendText).toHaveBeenCalledWith('c1', 'the papers');
    expect(chipNames()).toEqual([]);
    expect(field.value).toBe('');
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(onClearReply).toHaveBeenCalledTimes(1);
  });

  it('sends files alone when the text is blank', async () => {
    show();
    choose(file('a.txt'));
    fireEvent.click(sendButton());
    await settle();
    expect(fileMessages).toHaveLength(1);
    expect(actions.sendText).not.toHaveBeenCalled();
  });

  const big = file('movie.mkv', 'x', 'video/x-matroska');
  Object.defineProperty(big, 'size', { value: 101 * 1024 * 1024 });
  it.each([
    {
      chosen: new File([], 'empty.txt'),
      sentence: '"empty.txt" is empty, so there is nothing to send.',
    },
    { chosen: big, sentence: '"movie.mkv" is larger than 100 MB and cannot be sent.' },
  ])('refuses $chosen.name with its reason and queues the rest', ({ chosen, sentence }) => {
    show();
    choose(chosen, file('ok.txt'));
    expect(screen.getByRole('alert')).toHaveTextContent(sentence);
    expect(chipNames()).toEqual(['Remove ok.txt']);
  });

  it('queues files dropped on the composer and images pasted into the field', () => {
    const { field, container } = show();
    const dropped = file('dropped.txt');
    fireEvent.drop(container.firstElementChild as Element, {
      dataTransfer: { types: ['Files'], files: [dropped] },
    });
    const shot = file('image.png', 'png', 'image/png');
    fireEvent.paste(field, { clipboardData: { types: ['Files'], files: [shot] } });
    fireEvent.paste(field, {
      clipboardData: { types: ['text/plain', 'Files'], files: [file('ignored.png')] },
    });
    expect(chipNames()).toEqual(['Remove dropped.txt', 'Remove image.png']);
    fireEvent.click(screen.getByRole('button', { name: 'Remove dropped.txt' }));
    expect(chipNames()).toEqual(['Remove image.png']);
  });
  it('shows a picture of queued images and lets go of it when the chip or the composer goes', () => {
    const made: string[] = [];
    const revoked: string[] = [];
    Object.assign(URL, {
      createObjectURL: (chosen: File) => {
        made.push(`blob:${chosen.name}`);
        return `blob:${chosen.name}`;
      },
      revokeObjectURL: (address: string) => revoked.push(address),
    });
    try {
      const { unmount, container } = show();
      choose(
        file('one.png', 'png', 'image/png'),
        file('two.png', 'png', 'image/png'),
        file('a.txt'),
      );
      expect(made).toEqual(['blob:one.png', 'blob:two.png']);
      expect(container.querySelectorAll('img')).toHaveLength(2);
      fireEvent.click(screen.getByRole('button', { name: 'Remove one.png' }));
      expect(revoked).toEqual(['blob:one.png']);
      unmount();
      expect(revoked).toEqual(['blob:one.png', 'blob:two.png']);
    } finally {
      Reflect.deleteProperty(URL, 'createObjectURL');
      Reflect.deleteProperty(URL, 'revokeObjectURL');
    }
  });
});

describe('typing', () => {
  it('says typing while the user types, stops after 3 s of quiet, and at once on send', () => {
    vi.useFakeTimers();
    const { field } = show();
    const said = () => actions.typing.mock.calls.map(([, isTyping]) => isTyping);
    type(field, 'h');
    type(field, 'he');
    expect(said()).toEqual([true]);
    act(() => {
      vi.advanceTimersByTime(2999);
    });
    expect(said()).toEqual([true]);
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(said()).toEqual([true, false]);

    type(field, 'hello');
    enter(field);
    expect(said()).toEqual([true, false, true, false]);
    act(() => {
      vi.advanceTimersByTime(5000);
    });
    expect(said()).toEqual([true, false, true, false]);
    expect(actions.typing).toHaveBeenCalledWith('c1', false);
  });
});

describe('attachments menu', () => {
  it('shares a contact only when both prompts are answered', () => {
    const answers = ['Carol', '  '];
    const prompt = vi.spyOn(window, 'prompt').mockImplementation(() => answers.shift() ?? null);
    show();
    const share = () => {
      fireEvent.click(screen.getByRole('button', { name: 'Attach' }));
      fireEvent.click(screen.getByRole('menuitem', { name: /Contact/ }));
    };
    share();
    expect(actions.sendContact).not.toHaveBeenCalled();
    answers.push('Carol', 'carol@example.com');
    share();
    expect(prompt).toHaveBeenLastCalledWith('Enter contact phone/email:');
    expect(actions.sendContact).toHaveBeenCalledWith('c1', 'Carol', 'carol@example.com');
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('closes on Escape and on a press outside', () => {
    show();
    const attach = screen.getByRole('button', { name: 'Attach' });
    fireEvent.click(attach);
    fireEvent.keyDown(screen.getByRole('menu'), { key: 'Escape' });
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    fireEvent.click(attach);
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });
});

it('puts a chosen emoji at the caret and keeps the caret after it', () => {
  const { field } = show();
  type(field, 'helo');
  field.setSelectionRange(2, 2);
  fireEvent.click(screen.getByRole('button', { name: 'Emoji' }));
  fireEvent.click(screen.getByRole('button', { name: 'pick 😀' }));
  expect(field.value).toBe('he😀lo');
  expect(document.activeElement).toBe(field);
  expect(field.selectionStart).toBe(4);
  expect(screen.queryByRole('button', { name: 'pick 😀' })).not.toBeInTheDocument();
});
