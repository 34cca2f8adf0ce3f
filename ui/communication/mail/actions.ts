import { orgStore } from '../../core/orgs/orgStore';
import type { Store } from '../../core/store/createStore';
import { listAccounts } from './api/accounts';
import { mailApi, type MailApi } from './api/threads';
import { emailStore, type EmailState } from './store';
import { THREAD_PAGE_SIZE, type EmailAccount, type ThreadQuery } from './types';

export interface MailActionDependencies {
  store: Store<EmailState>;
  api: MailApi;
  loadAccounts: (orgId: string) => Promise<EmailAccount[]>;
  orgId: () => string | null;
}

const errorText = (error: unknown): string =>
  error instanceof Error ? error.message : String(error);

/** The list criteria the store holds, as the request of one page. */
export function listQuery(state: EmailState, offset: number): ThreadQuery {
  return {
    accountId: state.activeAccountId,
    folder: state.activeFolder,
    isUnread: state.activeFilter === 'unread' ? true : null,
    search: state.searchQuery.trim() === '' ? null : state.searchQuery,
    limit: THREAD_PAGE_SIZE,
    offset,
  };
}

/**
 * What the Mail screen does with the service. Every list load is numbered: the answer of a load
 * that a newer one has overtaken (typing in the search field, switching folders) is dropped, so
 * a slow earlier answer never replaces a later one. Thread changes reach the store only after
 * the service confirmed them, except reading on open, which the service follows.
 */
export function createMailActions({ store, api, loadAccounts, orgId }: MailActionDependencies) {
  let listLoad = 0;
  let currentLoad: Promise<void> = Promise.resolve();

  const state = () => store.getState();

  async function runReload(): Promise<void> {
    const org = orgId();
    const ticket = ++listLoad;
    if (org === null) return;
    state().setLoading(true);
    try {
      const [accounts, threads, unread] = await Promise.all([
        loadAccounts(org),
        api.listThreads(org, listQuery(state(), 0)),
        api.unreadCount(org),
      ]);
      if (ticket !== listLoad || orgId() !== org) return;
      state().setAccounts(accounts);
      state().setThreads(threads);
      state().setUnreadCount(unread);
    } catch (error) {
      if (ticket === listLoad) console.error('Failed to load mail data:', error);
    } finally {
      if (ticket === listLoad) state().setLoading(false);
    }
  }

  /** Loads accounts, the first page and the unread total for the current criteria. */
  function reload(): Promise<void> {
    currentLoad = runReload();
    return currentLoad;
  }

  /** Settles once the newest list load has (whatever loads start meanwhile). */
  async function whenLoaded(): Promise<void> {
    let seen: Promise<void> | null = null;
    while (seen !== currentLoad) {
      seen = currentLoad;
      await seen;
    }
  }

  /** The next page, appended; one at a time, and dropped when the criteria changed meanwhile. */
  async function loadMore(): Promise<void> {
    const org = orgId();
    const held = state();
    if (org === null || held.isLoading || held.isLoadingMore || !held.hasMore) return;
    const ticket = listLoad;
    held.setLoadingMore(true);
    try {
      const page = await api.listThreads(org, listQuery(held, held.threads.length));
      if (ticket !== listLoad || orgId() !== org) return;
      state().appendThreads(page);
    } catch (error) {
      console.error('Failed to load more threads:', error);
    } finally {
      state().setLoadingMore(false);
    }
  }

  async function loadThreadContent(threadId: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    await Promise.all([
      api
        .listMessages(org, threadId)
        .then((list) => {
          state().setMessages(threadId, list);
        })
        .catch((error: unknown) => {
          console.error('Failed to load messages:', error);
        }),
      api
        .listComments(org, threadId)
        .then((list) => {
          state().setComments(threadId, list);
        })
        .catch((error: unknown) => {
          console.error('Failed to load comments:', error);
        }),
    ]);
  }

  async function reloadMessages(threadId: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      state().setMessages(threadId, await api.listMessages(org, threadId));
    } catch (error) {
      console.error('Failed to load messages:', error);
    }
  }

  /** Opens a thread of the list; an unread one is read from now on. */
  function openThread(threadId: string): void {
    const org = orgId();
    state().setActiveThread(threadId);
    if (org !== null && state().markThreadRead(threadId)) {
      state().decrementUnread();
      api.markRead(org, threadId).catch(() => undefined);
    }
  }

  /** Opens a thread asked for from elsewhere (a notification), adding it to the list's top. */
  async function openFromElsewhere(threadId: string): Promise<void> {
    await whenLoaded();
    const org = orgId();
    if (org === null) return;
    if (!state().threads.some((thread) => thread.id === threadId)) {
      try {
        state().prependThread(await api.getThread(org, threadId));
      } catch (error) {
        console.error('Failed to load thread:', error);
        return;
      }
    }
    openThread(threadId);
  }

  async function toggleStar(threadId: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      await api.star(org, threadId);
      state().toggleThreadStar(threadId);
    } catch (error) {
      console.error('Failed to toggle star:', error);
    }
  }

  async function setStatus(threadId: string, status: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      await api.setStatus(org, threadId, status);
      state().updateThread(threadId, { status });
    } catch (error) {
      console.error('Failed to update status:', error);
    }
  }

  async function markRead(threadId: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      await api.markRead(org, threadId);
      if (state().markThreadRead(threadId)) state().decrementUnread();
    } catch (error) {
      console.error('Failed to mark read:', error);
    }
  }

  async function markUnread(threadId: string): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      await api.markUnread(org, threadId);
      if (state().markThreadUnread(threadId)) state().incrementUnread();
    } catch (error) {
      console.error('Failed to mark unread:', error);
    }
  }

  /** Removes a thread from the list once the service has archived or deleted it. */
  async function remove(threadId: string, how: 'archive' | 'delete'): Promise<boolean> {
    const org = orgId();
    if (org === null) return false;
    try {
      if (how === 'archive') await api.archive(org, threadId);
      else await api.deleteThread(org, threadId);
    } catch (error) {
      console.error(how === 'archive' ? 'Failed to archive:' : 'Failed to delete:', error);
      return false;
    }
    const wasUnread = state().threads.find((thread) => thread.id === threadId)?.is_unread === true;
    state().removeThread(threadId);
    // The service's own total says whether a thread that left the inbox still counts.
    if (wasUnread) void refreshUnread();
    return true;
  }

  async function addNote(threadId: string, body: string): Promise<string | null> {
    const org = orgId();
    const text = body.trim();
    if (org === null || text === '') return null;
    try {
      state().addComment(threadId, await api.addComment(org, threadId, text));
      return null;
    } catch (error) {
      console.error('Failed to add comment:', error);
      return errorText(error);
    }
  }

  async function refreshUnread(): Promise<void> {
    const org = orgId();
    if (org === null) return;
    try {
      const count = await api.unreadCount(org);
      if (orgId() === org) state().setUnreadCount(count);
    } catch (error) {
      console.error('Failed to load mail data:', error);
    }
  }

  /** Forgets every load in flight: their answers are dropped. */
  function forgetLoads(): void {
    listLoad += 1;
  }

  return {
    reload,
    whenLoaded,
    loadMore,
    loadThreadContent,
    reloadMessages,
    openThread,
    openFromElsewhere,
    toggleStar,
    setStatus,
    markRead,
    markUnread,
    archive: (threadId: string) => remove(threadId, 'archive'),
    deleteThread: (threadId: string) => remove(threadId, 'delete'),
    addNote,
    refreshUnread,
    forgetLoads,
  };
}

export type MailActions = ReturnType<typeof createMailActions>;

/** The window's mail actions, on the active organisation. */
export const mailActions = createMailActions({
  store: emailStore,
  api: mailApi(),
  loadAccounts: (orgId) => listAccounts(orgId),
  orgId: () => orgStore.getState().activeOrg?.id ?? null,
});
