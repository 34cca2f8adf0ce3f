import { describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from '../../core/realtime/dispatcher';
import { createChatActions, NotConnectedError, type QueuedFile } from './actions';
import type { ChatApi } from './chatApi';
import { createChatStore } from './chatStore';
import { decodeBody, encodeBody, readWireMessage } from './codec';
import { registerChatHandlers, TYPING_EXPIRY_MS } from './realtimeHandlers';
import type { ChatMessage, Conversation } from './types';

const ME = 'me-user';
const ANA = 'ana-user';
const BEN = 'ben-user';

function message(id: string, sender: string, text = id, conversation = 'c1'): ChatMessage {
  return {
    id,
    conversation_id: conversation,
    sender_id: sender,
    message_type: 'text',
    ciphertext: encodeBody(text),
    plaintext: text,
    status: 'sent',
    created_at: '2026-12-01T10:00:00.000Z',
    updated_at: '2026-12-01T10:00:00.000Z',
  };
}

const conversation = (id: string, members: string[]): Conversation => ({
  id,
  conversation_type: members.length > 2 ? 'group' : 'direct',
  members: members.map((user_id) => ({ user_id })),
  updated_at: '2026-12-01T10:00:00.000Z',
});

function fakeApi(overrides: Partial<ChatApi> = {}): ChatApi {
  return {
    listConversations: vi.fn(() => Promise.resolve([] as Conversation[])),
    getUser: vi.fn((id: string) => Promise.resolve({ id, display_name: id })),
    listMessages: vi.fn(() => Promise.resolve([])),
    listReactions: vi.fn(() => Promise.resolve({})),
    listPins: vi.fn(() => Promise.resolve([])),
    pinMessage: vi.fn(() => Promise.resolve({})),
    unpinMessage: vi.fn(() => Promise.resolve({})),
    ...overrides,
  } as unknown as ChatApi;
}

function setUp(options: { connected?: boolean; watching?: boolean; api?: Partial<ChatApi> } = {}) {
  const store = createChatStore();
  const sent: { type: string; payload?: unknown }[] = [];
  const upload = vi.fn((file: File) =>
    Promise.resolve({
      attachment_id: `att-${file.name}`,
      file_name: file.name,
      file_size: file.size,
      mime_type: file.type,
    }),
  );
  const api = fakeApi(options.api);
  const actions = createChatActions({
    store,
    api,
    send: (event) => {
      if (options.connected === false) return false;
      sent.push(event);
      return true;
    },
    upload,
    myId: () => ME,
    now: () => new Date('2026-12-16T12:00:00.000Z'),
    isWatching: () => options.watching ?? true,
  });
  const dispatcher = new RealtimeDispatcher(() => undefined);
  registerChatHandlers(dispatcher, { store, actions, myId: () => ME });
  const event = (type: string, payload: unknown) => {
    dispatcher.dispatch({ type, payload });
  };
  return { store, sent, upload, api, actions, event };
}

describe('message bodies', () => {
  it.each([
    ['plain text', 'Hello', 'Hello'],
    ['non-Latin text and emoji', 'Habari 👋 — ñ', 'Habari 👋 — ñ'],
  ])('round-trips %s through UTF-8 bytes', (_label, text, expected) => {
    expect(decodeBody(encodeBody(text))).toBe(expected);
  });

  it.each([
    ['bytes that are not UTF-8', [0xff, 0xfe, 0x41]],
    ['numbers out of byte range', [72, 300]],
    ['something other than a list', 'Hello'],
  ])('shows %s as "[encrypted]"', (_label, bytes) => {
    expect(decodeBody(bytes)).toBe('[encrypted]');
  });

  it('drops wire messages without an id or conversation, and fills in missing times', () => {
    expect(readWireMessage({ conversation_id: 'c1', sender_id: ANA })).toBeNull();
    expect(readWireMessage('not an object')).toBeNull();
    const read = readWireMessage({
      id: 'm1',
      conversation_id: 'c1',
      sender_id: ANA,
      ciphertext: [72, 105],
    });
    expect(read).toMatchObject({ plaintext: 'Hi', message_type: 'text' });
    expect(read?.updated_at).toBe(read?.created_at);
  });
});

describe('chat store', () => {
  it('marks messages read up to the named one, once per reader, and ignores unknown or repeated marks', () => {
    const { store } = setUp();
    const state = store.getState();
    state.setMessages(
      'c1',
      ['m1', 'm2', 'm3', 'm4', 'm5'].map((id) => message(id, ME)),
    );
    state.addReadReceipt('c1', ANA, 'm3', '2026-12-16T12:00:00Z');
    const after = store.getState();
    expect(after.messages.c1?.map((held) => held.status)).toEqual([
      'read',
      'read',
      'read',
      'sent',
      'sent',
    ]);
    expect(after.getReadReceipts('m1')).toEqual([
      { user_id: ANA, read_at: '2026-12-16T12:00:00Z' },
    ]);

    const snapshot = store.getState();
    state.addReadReceipt('c1', ANA, 'm2', '2026-12-16T12:05:00Z');
    state.addReadReceipt('c1', ANA, 'not-loaded', '2026-12-16T12:05:00Z');
    expect(store.getState()).toBe(snapshot);
  });

  it('keeps reactions per emoji and drops an emoji when its last reactor leaves', () => {
    const { store } = setUp();
    const state = store.getState();
    state.setReactions('m1', [
      { emoji: '👍', user_id: ANA },
      { emoji: '👍', user_id: BEN },
    ]);
    state.addReaction('m1', ME, '❤️');
    state.removeReaction('m1', ANA, '👍');
    state.removeReaction('m1', ME, '❤️');
    expect(Object.keys(store.getState().reactions.m1 ?? {})).toEqual(['👍']);
    expect([...(store.getState().reactions.m1?.['👍'] ?? [])]).toEqual([BEN]);
  });

  it('keeps the notification channel first across reloads and swaps it when it changes', () => {
    const { store } = setUp();
    const state = store.getState();
    const channel = (id: string): Conversation => ({
      id,
      conversation_type: 'notification',
      members: [],
      updated_at: '2026-12-01T10:00:00.000Z',
    });
    state.setConversations([conversation('c1', [ME, ANA])]);
    state.setNotificationChannel(channel('n1'));
    state.setConversations([conversation('c2', [ME, BEN]), conversation('c1', [ME, ANA])]);
    expect(store.getState().conversations.map((held) => held.id)).toEqual(['n1', 'c2', 'c1']);

    state.setNotificationChannel(channel('n2'));
    expect(store.getState().conversations.map((held) => held.id)).toEqual(['n2', 'c2', 'c1']);
    state.setNotificationChannel(null);
    state.setConversations([conversation('c1', [ME, ANA])]);
    expect(store.getState().conversations.map((held) => held.id)).toEqual(['c1']);
  });
});

describe('realtime events', () => {
  it('adds a message once, counts unread only for others in closed conversations, and acknowledges delivery', () => {
    const { store, sent, event } = setUp();
    store
      .getState()
      .setConversations([conversation('c1', [ME, ANA]), conversation('c2', [ME, BEN])]);
    store.getState().setActiveConversation('c1');
    const wire = (id: string, sender: string, conv: string) => ({
      message: {
        ...message(id, sender, id, conv),
        created_at: `2026-12-02T10:00:00.00${String(id.charCodeAt(0) % 10)}Z`,
      },
    });
    event('new_message', wire('a', ANA, 'c1'));
    event('new_message', wire('a', ANA, 'c1'));
    event('new_message', wire('b', BEN, 'c2'));
    event('new_message', wire('c', ME, 'c2'));
    expect(store.getState().messages.c1?.map((held) => held.id)).toEqual(['a']);
    expect(store.getState().unreadCounts).toEqual({ c2: 1 });
    expect(
      sent.filter((entry) => entry.type === 'mark_delivered').map((entry) => entry.payload),
    ).toEqual([{ message_ids: ['a'] }, { message_ids: ['b'] }]);
    expect(store.getState().conversations[0]?.id).toBe('c2');
  });

  it('reloads the list (and fetches unknown users) for a message in an unknown conversation', async () => {
    const listConversations = vi.fn(() => Promise.resolve([conversation('new', [ME, 'stranger'])]));
    const { store, api, event } = setUp({ api: { listConversations } });
    event('new_message', { message: message('x', 'stranger', 'hi', 'new') });
    await vi.waitFor(() => {
      expect(store.getState().users.stranger).toBeDefined();
    });
    expect(listConversations).toHaveBeenCalledOnce();
    expect(api.getUser).toHaveBeenCalledWith('stranger');
  });

  it('ignores events with missing fields without stopping later ones', () => {
    const { store, event } = setUp();
    store.getState().setMessages('c1', [message('m1', ME)]);
    event('new_message', { message: { conversation_id: 'c1' } });
    event('message_read', { conversation_id: 'c1' });
    event('reaction_added', { message_id: 'm1', emoji: '👍' });
    event('reaction_added', { message_id: 'm1', user_id: ANA, emoji: '👍' });
    expect(store.getState().messages.c1).toHaveLength(1);
    expect(store.getState().reactions.m1?.['👍']?.has(ANA)).toBe(true);
  });

  it("expires typing notices that are not refreshed, and ignores the user's own", () => {
    vi.useFakeTimers();
    try {
      const { store, event } = setUp();
      event('typing_indicator', { conversation_id: 'c1', user_id: ME, is_typing: true });
      event('typing_indicator', { conversation_id: 'c1', user_id: ANA, is_typing: true });
      expect([...(store.getState().typingUsers.c1 ?? [])]).toEqual([ANA]);
      vi.advanceTimersByTime(TYPING_EXPIRY_MS - 1000);
      event('typing_indicator', { conversation_id: 'c1', user_id: ANA, is_typing: true });
      vi.advanceTimersByTime(TYPING_EXPIRY_MS - 1000);
      expect(store.getState().typingUsers.c1?.has(ANA)).toBe(true);
      vi.advanceTimersByTime(1000);
      expect(store.getState().typingUsers.c1).toBeUndefined();
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('sending', () => {
  const file = (name: string, type = 'text/plain') => new File(['data'], name, { type });
  const queued = (f: File): QueuedFile => ({
    key: f.name,
    file: f,
    progress: null,
    descriptor: null,
    sent: false,
  });

  it('reports a send the closed channel dropped, and changes nothing locally', () => {
    const { store, actions } = setUp({ connected: false });
    const own = message('m1', ME, 'before');
    store.getState().setMessages('c1', [own]);
    expect(() => {
      actions.sendText('c1', 'hello');
    }).toThrow(NotConnectedError);
    expect(() => actions.editMessage('c1', own, 'after')).toThrow(NotConnectedError);
    expect(() => {
      actions.deleteMessage('c1', 'm1');
    }).toThrow(NotConnectedError);
    expect(() => {
      actions.pin('c1', 'm1');
    }).toThrow(NotConnectedError);
    expect(store.getState().messages.c1).toEqual([own]);
    expect(store.getState().pinnedMessages.c1).toBeUndefined();
  });

  it('never sends a file twice when a retry follows a failed upload', async () => {
    const { sent, upload, actions } = setUp();
    const queue = [queued(file('a.txt')), queued(file('b.png', 'image/png'))];
    upload.mockImplementationOnce((f: File) =>
      Promise.resolve({
        attachment_id: 'att-a',
        file_name: f.name,
        file_size: 4,
        mime_type: 'text/plain',
      }),
    );
    upload.mockRejectedValueOnce(new Error('Upload failed: HTTP 500'));
    await expect(actions.sendFiles('c1', queue, () => undefined)).rejects.toThrow('HTTP 500');
    await actions.sendFiles('c1', queue, () => undefined);
    const sentTypes = sent.map((entry) => (entry.payload as { message_type: string }).message_type);
    expect(sentTypes).toEqual(['file', 'image']);
    expect(upload).toHaveBeenCalledTimes(3);
  });

  it('does not treat an unchanged or blank text as an edit', () => {
    const { sent, actions, store } = setUp();
    const own = message('m1', ME, 'same');
    store.getState().setMessages('c1', [own]);
    expect(actions.editMessage('c1', own, 'same')).toBe(false);
    expect(actions.editMessage('c1', own, '   ')).toBe(false);
    expect(actions.editMessage('c1', own, 'changed')).toBe(true);
    expect(sent.map((entry) => entry.type)).toEqual(['edit_message']);
    expect(store.getState().messages.c1?.[0]).toMatchObject({
      plaintext: 'changed',
      updated_at: '2026-12-16T12:00:00.000Z',
    });
  });

  it('marks read only for a new last message from someone else while the window is watched', () => {
    const watched = { value: false };
    const store = createChatStore();
    const sent: string[] = [];
    const actions = createChatActions({
      store,
      api: fakeApi(),
      send: (event) =>
        sent.push(
          `${event.type}:${String((event.payload as { up_to_message_id?: string }).up_to_message_id)}`,
        ) > 0,
      upload: vi.fn(),
      myId: () => ME,
      now: () => new Date(),
      isWatching: () => watched.value,
    });
    store.getState().setMessages('c1', [message('m1', ANA)]);
    actions.markRead('c1');
    watched.value = true;
    actions.markRead('c1');
    actions.markRead('c1');
    store.getState().addMessage('c1', message('m2', ME));
    actions.markRead('c1');
    store.getState().addMessage('c1', message('m3', ANA));
    actions.markRead('c1');
    expect(sent).toEqual(['mark_read:m1', 'mark_read:m3']);
  });

  it('keeps messages that arrived by event while history was loading, and drops answers for a closed conversation', async () => {
    let answer: (list: unknown[]) => void = () => undefined;
    const listMessages = vi.fn(() => new Promise<unknown[]>((resolve) => (answer = resolve)));
    const { store, actions } = setUp({ api: { listMessages } as unknown as Partial<ChatApi> });
    const loading = actions.openConversation('c1', () => true);
    store.getState().addMessage('c1', message('live', ANA));
    answer([message('h2', ANA), message('h1', ME)]);
    await loading;
    expect(store.getState().messages.c1?.map((held) => held.id)).toEqual(['h1', 'h2', 'live']);

    const stale = actions.openConversation('c2', () => false);
    answer([message('x', ANA, 'x', 'c2')]);
    await stale;
    expect(store.getState().messages.c2).toBeUndefined();
  });
});
