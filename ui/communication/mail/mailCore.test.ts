import { describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from '../../core/realtime/dispatcher';
import { createMailActions } from './actions';
import { threadListQuery, type MailApi } from './api/threads';
import { registerMailHandlers } from './realtimeHandlers';
import { createEmailStore } from './store';
import type { EmailAccount, EmailThread } from './types';

function thread(id: string, at = '2026-12-01T10:00:00.000Z', changes: Partial<EmailThread> = {}) {
  return {
    id,
    org_id: 'org',
    account_id: 'acc1',
    subject: `Subject ${id}`,
    participants: [{ email: `${id}@example.com`, name: null }],
    snippet: 'hello',
    message_count: 1,
    is_unread: false,
    is_starred: false,
    labels: [],
    status: 'open',
    last_message_at: at,
    created_at: at,
    updated_at: at,
    ...changes,
  } satisfies EmailThread;
}

const page = (from: number, count: number): EmailThread[] =>
  Array.from({ length: count }, (_, index) => thread(`t${String(from + index)}`));

const account = (id: string): EmailAccount => ({
  id,
  email_address: `${id}@example.com`,
  provider: 'imap_smtp',
  auth_method: 'basic',
  is_shared: false,
  is_active: true,
  created_at: '2026-01-01T00:00:00.000Z',
});

/** A promise settled from outside, to answer requests in any order. */
function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

function fakeApi(overrides: Partial<MailApi> = {}): MailApi {
  const ok = () => Promise.resolve({});
  return {
    listThreads: vi.fn(() => Promise.resolve([] as EmailThread[])),
    getThread: vi.fn((_org: string, id: string) => Promise.resolve(thread(id))),
    listMessages: vi.fn(() => Promise.resolve([])),
    star: vi.fn(ok),
    markRead: vi.fn(ok),
    markUnread: vi.fn(ok),
    archive: vi.fn(ok),
    deleteThread: vi.fn(ok),
    setStatus: vi.fn(ok),
    setLabels: vi.fn(ok),
    assign: vi.fn(ok),
    listComments: vi.fn(() => Promise.resolve([])),
    addComment: vi.fn((_org: string, _thread: string, body: string) =>
      Promise.resolve({ id: 'n1', body, created_at: '2026-12-01T10:00:00.000Z' }),
    ),
    unreadCount: vi.fn(() => Promise.resolve(0)),
    listAttachments: vi.fn(() => Promise.resolve([])),
    attachmentDownloadUrl: vi.fn(() => 'http://x/download'),
    ...overrides,
  };
}

function setup(overrides: Partial<MailApi> = {}) {
  const store = createEmailStore();
  const api = fakeApi(overrides);
  let org: string | null = 'org';
  const actions = createMailActions({
    store,
    api,
    loadAccounts: () => Promise.resolve([account('acc1')]),
    orgId: () => org,
  });
  return {
    store,
    api,
    actions,
    switchOrg: (next: string | null) => {
      org = next;
    },
  };
}

describe('email store', () => {
  it('appends only threads it does not hold, and reads "more" from the page length', () => {
    const store = createEmailStore();
    store.getState().setThreads(page(0, 30));
    expect(store.getState().hasMore).toBe(true);
    // The next page overlaps the first (a new mail pushed everything down by two).
    store.getState().appendThreads([...page(28, 30), thread('t40')]);
    const ids = store.getState().threads.map((entry) => entry.id);
    expect(new Set(ids).size).toBe(ids.length);
    expect(ids).toHaveLength(58);
    expect(ids.slice(28, 31)).toEqual(['t28', 't29', 't30']);
    store.getState().appendThreads([]);
    expect(store.getState().hasMore).toBe(false);
    store.getState().setThreads(page(0, 12));
    expect(store.getState().hasMore).toBe(false);
  });

  it('moves a known thread to its place on a new mail, counting an unread thread once', () => {
    const store = createEmailStore();
    store
      .getState()
      .setThreads([
        thread('a', '2026-12-03T00:00:00.000Z'),
        thread('b', '2026-12-02T00:00:00.000Z', { is_unread: true }),
        thread('c', '2026-12-01T00:00:00.000Z', { message_count: 4 }),
      ]);
    store.getState().setUnreadCount(5);
    store.getState().handleEmailReceived({
      thread_id: 'c',
      account_id: 'acc1',
      from_address: 'x@example.com',
      snippet: 'new words',
      received_at: '2026-12-04T00:00:00.000Z',
    });
    const [first] = store.getState().threads;
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['c', 'a', 'b']);
    expect(first).toMatchObject({
      snippet: 'new words',
      is_unread: true,
      message_count: 5,
      last_message_at: '2026-12-04T00:00:00.000Z',
    });
    expect(store.getState().unreadCount).toBe(6);
    // Already unread: the total stays.
    store.getState().handleEmailReceived({
      thread_id: 'b',
      account_id: 'acc1',
      from_address: 'x@example.com',
      received_at: '2026-12-05T00:00:00.000Z',
    });
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['b', 'c', 'a']);
    expect(store.getState().unreadCount).toBe(6);
  });

  it('puts a thread it does not hold at the top, built from the event', () => {
    const store = createEmailStore();
    store.getState().setThreads([thread('a', '2026-12-09T00:00:00.000Z')]);
    store.getState().handleEmailReceived({
      thread_id: 'new',
      account_id: 'acc1',
      subject: 'Hi',
      from_address: 'ana@example.com',
      from_name: 'Ana',
      snippet: 'snip',
      received_at: '2026-12-01T00:00:00.000Z',
    });
    expect(store.getState().threads[0]).toEqual({
      id: 'new',
      org_id: '',
      account_id: 'acc1',
      subject: 'Hi',
      participants: [{ email: 'ana@example.com', name: 'Ana' }],
      snippet: 'snip',
      message_count: 1,
      is_unread: true,
      is_starred: false,
      labels: [],
      last_message_at: '2026-12-01T00:00:00.000Z',
      created_at: '2026-12-01T00:00:00.000Z',
      updated_at: '2026-12-01T00:00:00.000Z',
    });
    expect(store.getState().unreadCount).toBe(1);
  });

  it('never counts unread below zero, and reports whether a read mark really changed', () => {
    const store = createEmailStore();
    store.getState().decrementUnread();
    expect(store.getState().unreadCount).toBe(0);
    store.getState().setThreads([thread('a', undefined, { is_unread: true })]);
    expect(store.getState().markThreadRead('a')).toBe(true);
    expect(store.getState().markThreadRead('a')).toBe(false);
    expect(store.getState().markThreadRead('missing')).toBe(false);
    expect(store.getState().markThreadUnread('a')).toBe(true);
  });

  it('clears the open thread when it is removed', () => {
    const store = createEmailStore();
    store.getState().setThreads([thread('a'), thread('b')]);
    store.getState().setActiveThread('a');
    store.getState().removeThread('b');
    expect(store.getState().activeThreadId).toBe('a');
    store.getState().removeThread('a');
    expect(store.getState().activeThreadId).toBeNull();
  });
});

describe('thread list query', () => {
  it.each([
    [{}, ''],
    [{ folder: 'inbox', limit: 30, offset: 0 } as const, '?folder=inbox&limit=30&offset=0'],
    [
      { accountId: 'a 1', isUnread: true, search: 'r&d', limit: 30, offset: 60 },
      '?account_id=a%201&is_unread=true&search=r%26d&limit=30&offset=60',
    ],
    [{ accountId: null, isUnread: null, search: '   ' }, ''],
    [{ isUnread: false }, '?is_unread=false'],
  ])('%j → %s', (query, expected) => {
    expect(threadListQuery(query)).toBe(expected);
  });
});

describe('mail actions', () => {
  it('drops the answer of a list load that a newer one overtook', async () => {
    const slow = deferred<EmailThread[]>();
    const fast = deferred<EmailThread[]>();
    const answers = [slow, fast];
    const { store, actions } = setup({
      listThreads: vi.fn(() => (answers.shift() ?? fast).promise),
    });
    store.getState().setSearchQuery('a');
    const first = actions.reload();
    store.getState().setSearchQuery('ab');
    const second = actions.reload();
    fast.resolve([thread('for-ab')]);
    await second;
    expect(store.getState().isLoading).toBe(false);
    slow.resolve([thread('for-a')]);
    await first;
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['for-ab']);
    expect(store.getState().isLoading).toBe(false);
  });

  it('drops a further page asked for before the criteria changed', async () => {
    const more = deferred<EmailThread[]>();
    const listThreads = vi
      .fn<MailApi['listThreads']>()
      .mockResolvedValueOnce(page(0, 30))
      .mockReturnValueOnce(more.promise)
      .mockResolvedValueOnce([thread('archived-1')]);
    const { store, actions } = setup({ listThreads });
    await actions.reload();
    const loading = actions.loadMore();
    // Only one page load at a time.
    await actions.loadMore();
    expect(listThreads).toHaveBeenCalledTimes(2);
    expect(listThreads.mock.calls[1]?.[1]).toMatchObject({ offset: 30, limit: 30 });
    store.getState().setActiveFolder('archived');
    await actions.reload();
    more.resolve(page(30, 30));
    await loading;
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['archived-1']);
  });

  it('stops paging after a short page', async () => {
    const listThreads = vi
      .fn<MailApi['listThreads']>()
      .mockResolvedValueOnce(page(0, 30))
      .mockResolvedValueOnce([]);
    const { store, actions } = setup({ listThreads });
    await actions.reload();
    await actions.loadMore();
    expect(store.getState().hasMore).toBe(false);
    await actions.loadMore();
    expect(listThreads).toHaveBeenCalledTimes(2);
  });

  it('keeps a thread the service refused to archive or delete, removes it once confirmed', async () => {
    const archive = vi.fn<MailApi['archive']>().mockRejectedValueOnce(new Error('HTTP 500'));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { store, actions } = setup({ archive });
    store.getState().setThreads([thread('a'), thread('b')]);
    expect(await actions.archive('a')).toBe(false);
    expect(store.getState().threads).toHaveLength(2);
    expect(errors).toHaveBeenCalledWith('Failed to archive:', expect.any(Error));
    const pending = deferred<unknown>();
    archive.mockReturnValueOnce(pending.promise);
    const archiving = actions.archive('a');
    expect(store.getState().threads).toHaveLength(2);
    pending.resolve({});
    await archiving;
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['b']);
  });

  it('changes the unread total only when a thread really switches', async () => {
    const { store, actions, api } = setup({ unreadCount: vi.fn(() => Promise.resolve(3)) });
    await actions.reload();
    store.getState().setThreads([thread('a', undefined, { is_unread: true }), thread('b')]);
    actions.openThread('a');
    expect(store.getState().unreadCount).toBe(2);
    expect(api.markRead).toHaveBeenCalledTimes(1);
    actions.openThread('a');
    await actions.markRead('a');
    expect(store.getState().unreadCount).toBe(2);
    await actions.markUnread('b');
    await actions.markUnread('b');
    expect(store.getState().unreadCount).toBe(3);
  });

  it('opens a thread from elsewhere after the first load, adding it at the top', async () => {
    const first = deferred<EmailThread[]>();
    const { store, actions, api } = setup({ listThreads: vi.fn(() => first.promise) });
    const loading = actions.reload();
    const opening = actions.openFromElsewhere('far');
    first.resolve([thread('a')]);
    await loading;
    await opening;
    expect(store.getState().threads.map((entry) => entry.id)).toEqual(['far', 'a']);
    expect(store.getState().activeThreadId).toBe('far');
    await actions.openFromElsewhere('a');
    expect(api.getThread).toHaveBeenCalledTimes(1);
    expect(store.getState().threads).toHaveLength(2);
  });

  it('adds a note only after the service stored it', async () => {
    const { store, actions, api } = setup();
    expect(await actions.addNote('a', '   ')).toBeNull();
    expect(api.addComment).not.toHaveBeenCalled();
    expect(await actions.addNote('a', ' call back ')).toBeNull();
    expect(api.addComment).toHaveBeenCalledWith('org', 'a', 'call back');
    expect(store.getState().comments.a?.map((note) => note.body)).toEqual(['call back']);
  });
});

describe('mail events', () => {
  function withHandlers() {
    const store = createEmailStore();
    const dispatcher = new RealtimeDispatcher();
    const unknown = vi.fn();
    const changed = vi.fn();
    const stop = registerMailHandlers(dispatcher, {
      store,
      onUnreadUnknown: unknown,
      onThreadChanged: changed,
    });
    store.getState().setAccounts([account('acc1')]);
    store.getState().setThreads([thread('a', undefined, { is_unread: true }), thread('b')]);
    store.getState().setUnreadCount(4);
    const send = (type: string, payload: Record<string, unknown>) => {
      dispatcher.dispatch({ type, payload });
    };
    return { store, send, unknown, changed, stop };
  }

  const received = (accountId: unknown) => ({
    thread_id: 'z',
    account_id: accountId,
    from_address: 'x@example.com',
    received_at: '2026-12-09T00:00:00.000Z',
  });

  it.each([
    ['another organisation', received('acc-of-other-org')],
    ['no account', received(undefined)],
    ['no sender', { ...received('acc1'), from_address: 7 }],
  ])('ignores a received mail with %s', (_case, payload) => {
    const { store, send } = withHandlers();
    send('email_received', payload);
    expect(store.getState().threads).toHaveLength(2);
    expect(store.getState().unreadCount).toBe(4);
  });

  it('takes a received mail of its own accounts and reloads the open thread', () => {
    const { store, send, changed } = withHandlers();
    store.getState().setActiveThread('z');
    send('email_received', received('acc1'));
    expect(store.getState().threads[0]?.id).toBe('z');
    expect(store.getState().unreadCount).toBe(5);
    expect(changed).toHaveBeenCalledWith('z');
  });

  it('lowers the unread total once per thread that was really read', () => {
    const { store, send, unknown } = withHandlers();
    send('email_read', { thread_id: 'a', account_id: 'acc1' });
    send('email_read', { thread_id: 'a', account_id: 'acc1' });
    send('email_read', { thread_id: 'b' });
    expect(store.getState().unreadCount).toBe(3);
    send('email_read', { thread_id: 'a', account_id: 'foreign' });
    send('email_read', { thread_id: 'elsewhere', account_id: 'acc1' });
    expect(unknown).toHaveBeenCalledTimes(1);
  });

  it('applies sent and assigned events of held threads, and stops on request', () => {
    const { store, send, stop } = withHandlers();
    send('email_sent', { thread_id: 'b' });
    send('email_assigned', { thread_id: 'b', assigned_to: 'u9', account_id: 'acc1' });
    send('email_assigned', { thread_id: 'a', assigned_to: 'u9', account_id: 'other' });
    expect(store.getState().threads[1]).toMatchObject({
      message_count: 2,
      assigned_to: 'u9',
      status: 'pending',
    });
    expect(store.getState().threads[0]?.assigned_to).toBeUndefined();
    stop();
    send('email_sent', { thread_id: 'b' });
    expect(store.getState().threads[1]?.message_count).toBe(2);
  });
});
