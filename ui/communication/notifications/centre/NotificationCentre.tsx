import { Bell, CheckCheck, Inbox, LoaderCircle, RefreshCw } from 'lucide-react';
import { useMemo, useRef, useState } from 'react';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { navigate } from '../../../core/workspace/navigation';
import { chatStore, type ChatMessage } from '../../chat';
import { notificationChannelStore } from '../channelStore';
import { readNotification, type ShownNotification } from '../entries';
import { notificationsApi } from '../notificationsApi';
import type { Reminder } from '../types';
import { NotificationCard } from './NotificationCard';
import { ReminderDialog } from './ReminderDialog';
import { usePendingReminders } from './usePendingReminders';

const api = notificationsApi();
const NO_MESSAGES: ChatMessage[] = [];

interface DialogTarget {
  entryId: string;
  shown: ShownNotification;
  replacing: Reminder | null;
}

const headerButton =
  'inline-flex items-center gap-1.5 rounded-md border bg-card px-3 py-1.5 text-sm hover:bg-muted disabled:opacity-50';

/** The notification channel of the active organisation: every entry as a card. */
export function NotificationCentre() {
  const org = useStoreValue(orgStore, (state) => state.activeOrg);
  const orgId = org?.id ?? null;
  const channelId = useStoreValue(notificationChannelStore, (state) =>
    orgId === null ? undefined : state.channelIds[orgId],
  );
  const held = useStoreValue(chatStore, (state) =>
    channelId === undefined ? undefined : state.messages[channelId],
  );
  const [readMarks, setReadMarks] = useState<ReadonlySet<string>>(new Set());
  const readPosted = useRef(new Set<string>());
  const [refreshing, setRefreshing] = useState(false);
  const [dialog, setDialog] = useState<DialogTarget | null>(null);
  const reminders = usePendingReminders(orgId);

  const entries = useMemo(
    () =>
      (held ?? NO_MESSAGES).map((message) => ({
        message,
        shown: readNotification(message.plaintext),
      })),
    [held],
  );
  const isRead = (id: string, shown: ShownNotification | null) =>
    shown === null || shown.isRead || readMarks.has(id);
  const someUnread = entries.some(({ message, shown }) => !isRead(message.id, shown));

  const markAllRead = () => {
    if (orgId === null) return;
    setReadMarks(new Set(entries.map(({ message }) => message.id)));
    api.markAllRead(orgId).catch((error: unknown) => {
      console.warn('[Notifications] could not mark all read:', error);
    });
  };

  const refresh = async () => {
    if (orgId === null) return;
    setRefreshing(true);
    try {
      await notificationChannelStore.getState().refreshNotifications(orgId);
    } finally {
      setRefreshing(false);
    }
  };

  const act = (id: string, shown: ShownNotification) => {
    if (shown.action === null) return;
    if (orgId !== null && !readPosted.current.has(id)) {
      readPosted.current.add(id);
      api.markRead(orgId, id).catch((error: unknown) => {
        console.warn('[Notifications] could not mark read:', error);
      });
    }
    setReadMarks((marks) => new Set(marks).add(id));
    navigate(shown.action.tab, shown.action.params);
  };

  const cancelReminder = async (reminder: Reminder) => {
    if (orgId === null) return;
    try {
      await api.deleteReminder(orgId, reminder.id);
    } catch (error) {
      console.warn('[Notifications] could not cancel a reminder:', error);
    }
    reminders.reload();
  };

  return (
    <section aria-label="Notifications" className="flex h-full flex-col">
      <header className="flex items-center gap-3 border-b px-6 py-4">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-amber-500/15 text-amber-600 dark:text-amber-400">
          <Bell aria-hidden="true" className="h-5 w-5" />
        </span>
        <div className="min-w-0 flex-1">
          <h2 className="text-lg font-semibold">Notifications</h2>
          <p className="truncate text-sm text-muted-foreground">
            {org === null
              ? 'Organization updates and action items'
              : `${org.name} — updates and action items`}
          </p>
        </div>
        {someUnread ? (
          <button
            type="button"
            title="Mark all as read"
            onClick={markAllRead}
            className={headerButton}
          >
            <CheckCheck aria-hidden="true" className="h-4 w-4" />
            Mark all read
          </button>
        ) : null}
        <button
          type="button"
          title="Refresh notifications"
          aria-label="Refresh notifications"
          disabled={refreshing || orgId === null}
          onClick={() => void refresh()}
          className="rounded-md border bg-card p-2 text-muted-foreground hover:bg-muted hover:text-foreground disabled:opacity-50"
        >
          <RefreshCw aria-hidden="true" className={`h-4 w-4 ${refreshing ? 'animate-spin' : ''}`} />
        </button>
      </header>
      <div className="flex-1 overflow-y-auto px-6 py-4">
        {held === undefined ? (
          <p className="flex items-center justify-center gap-2 py-16 text-sm text-muted-foreground">
            <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
            Loading notifications...
          </p>
        ) : entries.length === 0 ? (
          <div className="flex flex-col items-center gap-2 py-16 text-center">
            <span className="flex h-12 w-12 items-center justify-center rounded-full bg-muted text-muted-foreground">
              <Inbox aria-hidden="true" className="h-6 w-6" />
            </span>
            <p className="text-sm font-medium">No notifications yet</p>
            <p className="text-sm text-muted-foreground">Important updates will appear here</p>
          </div>
        ) : (
          <ol className="mx-auto flex max-w-3xl flex-col gap-3">
            {entries.map(({ message, shown }) => (
              <li key={message.id}>
                {shown === null ? (
                  <p className="whitespace-pre-wrap break-words px-1 text-sm text-muted-foreground">
                    {message.plaintext}
                  </p>
                ) : (
                  <NotificationCard
                    shown={shown}
                    read={isRead(message.id, shown)}
                    createdAt={message.created_at}
                    reminder={reminders.bySource.get(message.id)}
                    onAction={() => {
                      act(message.id, shown);
                    }}
                    onRemind={() => {
                      setDialog({ entryId: message.id, shown, replacing: null });
                    }}
                    onCancelReminder={() => {
                      const reminder = reminders.bySource.get(message.id);
                      if (reminder !== undefined) void cancelReminder(reminder);
                    }}
                    onReschedule={() => {
                      setDialog({
                        entryId: message.id,
                        shown,
                        replacing: reminders.bySource.get(message.id) ?? null,
                      });
                    }}
                  />
                )}
              </li>
            ))}
          </ol>
        )}
      </div>
      {dialog !== null && orgId !== null ? (
        <ReminderDialog
          orgId={orgId}
          entryId={dialog.entryId}
          shown={dialog.shown}
          replacing={dialog.replacing}
          onClose={() => {
            setDialog(null);
            reminders.reload();
          }}
        />
      ) : null}
    </section>
  );
}
