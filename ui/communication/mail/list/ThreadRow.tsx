import { Star } from 'lucide-react';
import { memo } from 'react';
import { threadAge, threadSender, threadSubject } from '../format';
import type { EmailThread } from '../types';

interface ThreadRowProps {
  thread: EmailThread;
  active: boolean;
  onOpen: (threadId: string) => void;
}

const STATUS_TONE: Record<string, string> = {
  pending: 'bg-amber-500/15 text-amber-700 dark:text-amber-400',
  resolved: 'bg-emerald-500/15 text-emerald-700 dark:text-emerald-400',
  closed: 'bg-slate-500/15 text-slate-600 dark:text-slate-300',
};

/** One thread of the list: sender, subject, snippet, age and its marks. */
export const ThreadRow = memo(function ThreadRow({ thread, active, onOpen }: ThreadRowProps) {
  const unread = thread.is_unread;
  const status = thread.status ?? 'open';
  return (
    <button
      type="button"
      data-thread-id={thread.id}
      aria-current={active ? 'true' : undefined}
      onClick={() => {
        onOpen(thread.id);
      }}
      className={`flex w-full flex-col gap-0.5 border-b px-4 py-3 text-left transition-colors ${
        active ? 'bg-primary/10' : 'hover:bg-muted/60'
      }`}
    >
      <span className="flex max-w-full items-center gap-2">
        {unread ? (
          <span className="h-2 w-2 shrink-0 rounded-full bg-primary" aria-label="Unread" />
        ) : null}
        <span className={`min-w-0 flex-1 truncate text-sm ${unread ? 'font-semibold' : ''}`}>
          {threadSender(thread)}
        </span>
        {thread.message_count > 1 ? (
          <span className="text-[11px] text-muted-foreground">{thread.message_count}</span>
        ) : null}
        {thread.is_starred ? (
          <Star className="h-3.5 w-3.5 fill-amber-400 text-amber-400" aria-label="Starred" />
        ) : null}
        <span className="shrink-0 text-[11px] text-muted-foreground">
          {threadAge(thread.last_message_at)}
        </span>
      </span>
      {/* The desktop window's engine lets a button's flex items grow to their text: keep them in. */}
      <span
        className={`max-w-full truncate text-sm ${unread ? 'font-medium' : 'text-foreground/90'}`}
      >
        {threadSubject(thread)}
      </span>
      {thread.snippet ? (
        <span className="line-clamp-2 max-w-full text-xs text-muted-foreground">
          {thread.snippet}
        </span>
      ) : null}
      {status !== 'open' || thread.labels.length > 0 ? (
        <span className="mt-1 flex flex-wrap items-center gap-1">
          {status !== 'open' ? (
            <span
              className={`rounded px-1.5 py-0.5 text-[10px] font-medium capitalize ${
                STATUS_TONE[status] ?? 'bg-muted text-muted-foreground'
              }`}
            >
              {status}
            </span>
          ) : null}
          {thread.labels.slice(0, 3).map((label) => (
            <span
              key={label}
              className="rounded bg-primary/10 px-1.5 py-0.5 text-[10px] font-medium text-primary"
            >
              {label}
            </span>
          ))}
        </span>
      ) : null}
    </button>
  );
});
