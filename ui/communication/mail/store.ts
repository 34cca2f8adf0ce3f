import { createStore, type Store } from '../../core/store/createStore';
import {
  THREAD_PAGE_SIZE,
  type EmailAccount,
  type EmailMessage,
  type EmailReceivedEvent,
  type EmailThread,
  type InternalNote,
  type MailFilter,
  type MailFolder,
} from './types';

export interface EmailState {
  /** Mail accounts of the active organisation. */
  accounts: EmailAccount[];
  /** The loaded pages of threads, in list order. */
  threads: EmailThread[];
  activeThreadId: string | null;
  /** Thread id → its messages, oldest first. */
  messages: Record<string, EmailMessage[]>;
  /** Thread id → its internal notes. */
  comments: Record<string, InternalNote[]>;
  /** The organisation's unread total. */
  unreadCount: number;
  isLoading: boolean;
  isLoadingMore: boolean;
  /** True when the last page was a full one. */
  hasMore: boolean;
  /** null for "All Inboxes". */
  activeAccountId: string | null;
  searchQuery: string;
  activeFilter: MailFilter;
  activeFolder: MailFolder;

  setAccounts: (accounts: EmailAccount[]) => void;
  addAccount: (account: EmailAccount) => void;
  removeAccount: (accountId: string) => void;
  setActiveAccountId: (accountId: string | null) => void;
  /** Replaces the list with a first page. */
  setThreads: (threads: EmailThread[]) => void;
  /** Appends the threads of a further page that are not held yet. */
  appendThreads: (threads: EmailThread[]) => void;
  /** Puts a thread at the top unless it is held already. */
  prependThread: (thread: EmailThread) => void;
  setActiveThread: (threadId: string | null) => void;
  updateThread: (threadId: string, changes: Partial<EmailThread>) => void;
  /** Answers whether the thread was unread (and so really changed). */
  markThreadRead: (threadId: string) => boolean;
  /** Answers whether the thread was read (and so really changed). */
  markThreadUnread: (threadId: string) => boolean;
  toggleThreadStar: (threadId: string) => void;
  removeThread: (threadId: string) => void;
  setMessages: (threadId: string, messages: EmailMessage[]) => void;
  addMessage: (threadId: string, message: EmailMessage) => void;
  setComments: (threadId: string, comments: InternalNote[]) => void;
  addComment: (threadId: string, comment: InternalNote) => void;
  setUnreadCount: (count: number) => void;
  incrementUnread: () => void;
  decrementUnread: () => void;
  setLoading: (loading: boolean) => void;
  setLoadingMore: (loading: boolean) => void;
  setHasMore: (hasMore: boolean) => void;
  setSearchQuery: (text: string) => void;
  setActiveFilter: (filter: MailFilter) => void;
  setActiveFolder: (folder: MailFolder) => void;
  handleEmailReceived: (event: EmailReceivedEvent) => void;
  handleEmailSent: (threadId: string) => void;
  handleEmailAssigned: (threadId: string, assignedTo: string | null) => void;
  /** Forgets the organisation's mail (sign-out or another organisation). */
  reset: () => void;
}

type Data = Omit<
  EmailState,
  {
    [K in keyof EmailState]: EmailState[K] extends (...args: never[]) => unknown ? K : never;
  }[keyof EmailState]
>;

const initialData = (): Data => ({
  accounts: [],
  threads: [],
  activeThreadId: null,
  messages: {},
  comments: {},
  unreadCount: 0,
  isLoading: false,
  isLoadingMore: false,
  hasMore: true,
  activeAccountId: null,
  searchQuery: '',
  activeFilter: 'all',
  activeFolder: 'inbox',
});

const time = (value: string): number => {
  const parsed = Date.parse(value);
  return Number.isNaN(parsed) ? 0 : parsed;
};

/** Newest first; equal times keep their order. */
export function sortByLastMessage(threads: EmailThread[]): EmailThread[] {
  return threads
    .map((thread, index) => ({ thread, index }))
    .sort(
      (a, b) =>
        time(b.thread.last_message_at) - time(a.thread.last_message_at) || a.index - b.index,
    )
    .map(({ thread }) => thread);
}

/** The ids of `page` that are new to `held`, each once, in page order. */
function newThreads(held: readonly EmailThread[], page: readonly EmailThread[]): EmailThread[] {
  const seen = new Set(held.map((thread) => thread.id));
  const fresh: EmailThread[] = [];
  for (const thread of page) {
    if (seen.has(thread.id)) continue;
    seen.add(thread.id);
    fresh.push(thread);
  }
  return fresh;
}

/** A thread built from an `email_received` event for a thread the list does not hold. */
export function threadFromEvent(event: EmailReceivedEvent): EmailThread {
  return {
    id: event.thread_id,
    org_id: '',
    account_id: event.account_id,
    subject: event.subject ?? null,
    participants: [{ email: event.from_address, name: event.from_name ?? null }],
    snippet: event.snippet ?? null,
    message_count: 1,
    is_unread: true,
    is_starred: false,
    labels: [],
    last_message_at: event.received_at,
    created_at: event.received_at,
    updated_at: event.received_at,
  };
}

export function createEmailStore(): Store<EmailState> {
  return createStore<EmailState>((set, get) => {
    const changeThread = (threadId: string, change: (thread: EmailThread) => EmailThread) => {
      set((state) => ({
        threads: state.threads.map((thread) => (thread.id === threadId ? change(thread) : thread)),
      }));
    };
    const flipRead = (threadId: string, unread: boolean): boolean => {
      const thread = get().threads.find((candidate) => candidate.id === threadId);
      if (thread === undefined || thread.is_unread === unread) return false;
      changeThread(threadId, (held) => ({ ...held, is_unread: unread }));
      return true;
    };
    return {
      ...initialData(),

      setAccounts: (accounts) => {
        set({ accounts });
      },
      addAccount: (account) => {
        set((state) => ({
          accounts: [...state.accounts.filter((held) => held.id !== account.id), account],
        }));
      },
      removeAccount: (accountId) => {
        set((state) => ({
          accounts: state.accounts.filter((account) => account.id !== accountId),
          activeAccountId: state.activeAccountId === accountId ? null : state.activeAccountId,
        }));
      },
      setActiveAccountId: (activeAccountId) => {
        set({ activeAccountId });
      },
      setThreads: (threads) => {
        set({ threads: newThreads([], threads), hasMore: threads.length >= THREAD_PAGE_SIZE });
      },
      appendThreads: (page) => {
        set((state) => ({
          threads: [...state.threads, ...newThreads(state.threads, page)],
          hasMore: page.length >= THREAD_PAGE_SIZE,
        }));
      },
      prependThread: (thread) => {
        set((state) =>
          state.threads.some((held) => held.id === thread.id)
            ? state
            : { threads: [thread, ...state.threads] },
        );
      },
      setActiveThread: (activeThreadId) => {
        set({ activeThreadId });
      },
      updateThread: (threadId, changes) => {
        changeThread(threadId, (thread) => ({ ...thread, ...changes, id: thread.id }));
      },
      markThreadRead: (threadId) => flipRead(threadId, false),
      markThreadUnread: (threadId) => flipRead(threadId, true),
      toggleThreadStar: (threadId) => {
        changeThread(threadId, (thread) => ({ ...thread, is_starred: !thread.is_starred }));
      },
      removeThread: (threadId) => {
        set((state) => ({
          threads: state.threads.filter((thread) => thread.id !== threadId),
          activeThreadId: state.activeThreadId === threadId ? null : state.activeThreadId,
        }));
      },
      setMessages: (threadId, list) => {
        set((state) => ({ messages: { ...state.messages, [threadId]: list } }));
      },
      addMessage: (threadId, message) => {
        set((state) => {
          const held = state.messages[threadId] ?? [];
          if (held.some((existing) => existing.id === message.id)) return state;
          return { messages: { ...state.messages, [threadId]: [...held, message] } };
        });
      },
      setComments: (threadId, list) => {
        set((state) => ({ comments: { ...state.comments, [threadId]: list } }));
      },
      addComment: (threadId, comment) => {
        set((state) => {
          const held = state.comments[threadId] ?? [];
          if (held.some((existing) => existing.id === comment.id)) return state;
          return { comments: { ...state.comments, [threadId]: [...held, comment] } };
        });
      },
      setUnreadCount: (count) => {
        set({ unreadCount: Number.isFinite(count) ? Math.max(0, Math.floor(count)) : 0 });
      },
      incrementUnread: () => {
        set((state) => ({ unreadCount: state.unreadCount + 1 }));
      },
      decrementUnread: () => {
        set((state) => ({ unreadCount: Math.max(0, state.unreadCount - 1) }));
      },
      setLoading: (isLoading) => {
        set({ isLoading });
      },
      setLoadingMore: (isLoadingMore) => {
        set({ isLoadingMore });
      },
      setHasMore: (hasMore) => {
        set({ hasMore });
      },
      setSearchQuery: (searchQuery) => {
        set({ searchQuery });
      },
      setActiveFilter: (activeFilter) => {
        set({ activeFilter });
      },
      setActiveFolder: (activeFolder) => {
        set({ activeFolder });
      },
      handleEmailReceived: (event) => {
        const held = get().threads.find((thread) => thread.id === event.thread_id);
        if (held === undefined) {
          set((state) => ({
            threads: [threadFromEvent(event), ...state.threads],
            unreadCount: state.unreadCount + 1,
          }));
          return;
        }
        set((state) => ({
          threads: sortByLastMessage(
            state.threads.map((thread) =>
              thread.id === event.thread_id
                ? {
                    ...thread,
                    snippet: event.snippet ?? thread.snippet ?? null,
                    is_unread: true,
                    message_count: thread.message_count + 1,
                    last_message_at: event.received_at,
                  }
                : thread,
            ),
          ),
          // A thread that was unread already is counted once.
          unreadCount: held.is_unread ? state.unreadCount : state.unreadCount + 1,
        }));
      },
      handleEmailSent: (threadId) => {
        changeThread(threadId, (thread) => ({
          ...thread,
          message_count: thread.message_count + 1,
        }));
      },
      handleEmailAssigned: (threadId, assignedTo) => {
        changeThread(threadId, (thread) => ({
          ...thread,
          assigned_to: assignedTo,
          status: 'pending',
        }));
      },
      reset: () => {
        set(initialData());
      },
    };
  });
}

/** The window's mail store. */
export const emailStore = createEmailStore();
