import { AlarmClock, ArrowRight } from 'lucide-react';
import { relativeTime } from '../../../core/time/relativeTime';
import type { ShownNotification } from '../entries';
import { SEVERITY_LOOK } from '../look';
import { NotificationIcon } from '../NotificationIcon';
import { clockOf } from '../reminders';
import type { Reminder } from '../types';

interface Props {
  shown: ShownNotification;
  read: boolean;
  createdAt: string;
  /** The pending reminder set on this entry, if any. */
  reminder: Reminder | undefined;
  onAction: () => void;
  onRemind: () => void;
  onCancelReminder: () => void;
  onReschedule: () => void;
}

const smallButton =
  'inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium transition-colors';

/** One notification: severity colours, icon, texts, who and when, and its action. */
export function NotificationCard({
  shown,
  read,
  createdAt,
  reminder,
  onAction,
  onRemind,
  onCancelReminder,
  onReschedule,
}: Props) {
  const look = SEVERITY_LOOK[shown.severity];
  const when = relativeTime(createdAt);
  return (
    <article
      aria-label={shown.title}
      data-testid="notification-card"
      data-read={read ? 'true' : 'false'}
      className={`flex gap-3 rounded-lg border border-l-4 p-4 shadow-sm transition-opacity ${look.card} ${
        read ? 'opacity-70' : ''
      }`}
    >
      <span
        className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-full ${look.iconBox}`}
      >
        <NotificationIcon
          name={shown.icon}
          severity={shown.severity}
          className="h-[18px] w-[18px]"
        />
      </span>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex items-start gap-2">
          <h3 className={`min-w-0 flex-1 text-sm ${read ? 'font-medium' : 'font-semibold'}`}>
            {shown.title}
          </h3>
          {read ? null : (
            <span
              aria-label="Unread"
              className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${look.dot}`}
            />
          )}
        </div>
        {shown.body === '' ? null : (
          <p className="line-clamp-3 whitespace-pre-line text-sm text-muted-foreground">
            {shown.body}
          </p>
        )}
        <p className="flex flex-wrap items-center gap-x-1.5 text-xs text-muted-foreground">
          {shown.actorName === null ? null : <span>by {shown.actorName}</span>}
          {shown.actorName !== null && when !== '' ? <span aria-hidden="true">·</span> : null}
          {when === '' ? null : <time dateTime={createdAt}>{when}</time>}
        </p>
        {shown.action === null ? null : (
          <div className="mt-2 flex flex-wrap items-center gap-2">
            <button
              type="button"
              onClick={onAction}
              className={`${smallButton} bg-primary px-2.5 py-1.5 text-primary-foreground hover:bg-primary/90`}
            >
              {shown.action.label}
              <ArrowRight aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
            {reminder === undefined ? (
              <button
                type="button"
                title="Set a reminder"
                onClick={onRemind}
                className={`${smallButton} text-muted-foreground hover:bg-muted hover:text-foreground`}
              >
                <AlarmClock aria-hidden="true" className="h-3.5 w-3.5" />
                Remind me
              </button>
            ) : (
              <span className="inline-flex flex-wrap items-center gap-1 text-xs">
                <span className="inline-flex items-center gap-1 rounded-full bg-primary/10 px-2 py-0.5 font-medium text-primary">
                  <AlarmClock aria-hidden="true" className="h-3 w-3" />
                  Reminder set · {clockOf(reminder.fire_at)}
                </span>
                <button
                  type="button"
                  title="Cancel reminder"
                  onClick={onCancelReminder}
                  className={`${smallButton} text-muted-foreground hover:bg-muted hover:text-foreground`}
                >
                  Cancel
                </button>
                <button
                  type="button"
                  onClick={onReschedule}
                  className={`${smallButton} text-muted-foreground hover:bg-muted hover:text-foreground`}
                >
                  Reschedule
                </button>
              </span>
            )}
          </div>
        )}
      </div>
    </article>
  );
}
