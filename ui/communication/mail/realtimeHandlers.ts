import { eventFields, type RealtimeDispatcher } from '../../core/realtime/dispatcher';
import type { Store } from '../../core/store/createStore';
import type { EmailState } from './store';

const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

const optionalText = (value: unknown): string | null => (typeof value === 'string' ? value : null);

interface MailHandlerDependencies {
  store: Store<EmailState>;
  /** Called when a thread that is open got a new message. */
  onThreadChanged?: (threadId: string) => void;
  /** Called when the unread total can no longer be worked out here. */
  onUnreadUnknown?: () => void;
}

/**
 * Keeps the mail store current from the realtime channel. Only events of the active
 * organisation's accounts are taken: an event naming an account the store does not hold is
 * ignored, and one without an account only touches a thread the list already holds. Events with
 * missing fields are ignored. Answers the function that removes the handlers.
 */
export function registerMailHandlers(
  dispatcher: RealtimeDispatcher,
  { store, onThreadChanged, onUnreadUnknown }: MailHandlerDependencies,
): () => void {
  const stops: (() => void)[] = [];
  const on = (type: string, handle: (fields: Record<string, unknown>) => void) => {
    stops.push(
      dispatcher.register(type, (event) => {
        handle(eventFields(event));
      }),
    );
  };
  const ownAccount = (accountId: string | null): boolean =>
    accountId !== null && store.getState().accounts.some((account) => account.id === accountId);
  const heldThread = (threadId: string): boolean =>
    store.getState().threads.some((thread) => thread.id === threadId);
  /** Whether an event about a thread belongs to this organisation's mail. */
  const ours = (fields: Record<string, unknown>, threadId: string): boolean => {
    const accountId = text(fields.account_id);
    return accountId === null ? heldThread(threadId) : ownAccount(accountId);
  };

  on('email_received', (fields) => {
    const threadId = text(fields.thread_id);
    const accountId = text(fields.account_id);
    const fromAddress = text(fields.from_address);
    const receivedAt = text(fields.received_at);
    if (threadId === null || fromAddress === null || receivedAt === null) return;
    if (!ownAccount(accountId) || accountId === null) return;
    store.getState().handleEmailReceived({
      thread_id: threadId,
      account_id: accountId,
      subject: optionalText(fields.subject),
      from_address: fromAddress,
      from_name: optionalText(fields.from_name),
      snippet: optionalText(fields.snippet),
      received_at: receivedAt,
    });
    if (store.getState().activeThreadId === threadId) onThreadChanged?.(threadId);
  });

  on('email_sent', (fields) => {
    const threadId = text(fields.thread_id);
    if (threadId === null || !ours(fields, threadId)) return;
    store.getState().handleEmailSent(threadId);
    if (store.getState().activeThreadId === threadId) onThreadChanged?.(threadId);
  });

  on('email_assigned', (fields) => {
    const threadId = text(fields.thread_id);
    if (threadId === null || !ours(fields, threadId)) return;
    const assignedTo = fields.assigned_to;
    if (assignedTo !== null && typeof assignedTo !== 'string') return;
    store.getState().handleEmailAssigned(threadId, assignedTo);
  });

  on('email_read', (fields) => {
    const threadId = text(fields.thread_id);
    if (threadId === null || !ours(fields, threadId)) return;
    if (!heldThread(threadId)) {
      // A thread outside the loaded pages: only the service knows whether it was unread.
      onUnreadUnknown?.();
      return;
    }
    if (store.getState().markThreadRead(threadId)) store.getState().decrementUnread();
  });

  return () => {
    for (const stop of stops) stop();
  };
}
