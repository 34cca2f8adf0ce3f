import { AlarmClock, CalendarClock } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import type { ShownNotification } from '../entries';
import { notificationsApi, type NotificationsApi } from '../notificationsApi';
import { customTime, QUICK_CHOICES, reminderFor } from '../reminders';
import type { Reminder } from '../types';
import { DatePicker } from '../../../core/components/DatePicker';
import { isoDate } from '../../../core/time/calendar';

/** How long "Reminder set!" stays before the dialog closes. */
export const CLOSE_AFTER_MS = 1500;

const windowApi = notificationsApi();

interface Props {
  orgId: string;
  entryId: string;
  shown: ShownNotification;
  /** The reminder being moved: it goes only once the new one exists. */
  replacing?: Reminder | null;
  onClose: () => void;
  api?: Pick<NotificationsApi, 'createReminder' | 'deleteReminder'>;
  now?: () => Date;
}

type Status = 'idle' | 'saving' | 'done';

const errorText = (error: unknown): string =>
  error instanceof Error && error.message !== '' ? error.message : 'Failed to set reminder';

/** "Set Reminder": quick choices or a date and time of the user's own. */
export function ReminderDialog({
  orgId,
  entryId,
  shown,
  replacing = null,
  onClose,
  api = windowApi,
  now = () => new Date(),
}: Props) {
  const [date, setDate] = useState('');
  const [time, setTime] = useState('');
  const [status, setStatus] = useState<Status>('idle');
  const [error, setError] = useState<string | null>(null);
  const headingId = useId();
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(
    () => () => {
      if (closeTimer.current !== null) clearTimeout(closeTimer.current);
    },
    [],
  );

  const setAt = async (at: Date) => {
    if (status !== 'idle') return;
    setStatus('saving');
    setError(null);
    try {
      await api.createReminder(orgId, reminderFor(entryId, shown, at));
    } catch (failure) {
      setStatus('idle');
      setError(errorText(failure));
      return;
    }
    if (replacing !== null) {
      try {
        await api.deleteReminder(orgId, replacing.id);
      } catch (failure) {
        console.warn('[Notifications] could not remove the earlier reminder:', failure);
      }
    }
    setStatus('done');
    closeTimer.current = setTimeout(() => {
      onClose();
    }, CLOSE_AFTER_MS);
  };

  const busy = status !== 'idle';
  const label =
    status === 'saving' ? 'Setting...' : status === 'done' ? 'Reminder set!' : 'Set Reminder';

  return (
    <DialogFrame title="Set Reminder" onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">
        Remind me about: <span className="font-medium text-foreground">{shown.title}</span>
      </p>
      <section aria-labelledby={`${headingId}-quick`} className="flex flex-col gap-2">
        <h3
          id={`${headingId}-quick`}
          className="flex items-center gap-1.5 text-xs font-semibold uppercase tracking-wide text-muted-foreground"
        >
          <AlarmClock aria-hidden="true" className="h-3.5 w-3.5" />
          Quick schedule
        </h3>
        <div className="grid grid-cols-3 gap-2">
          {QUICK_CHOICES.map((choice) => (
            <button
              key={choice.label}
              type="button"
              disabled={busy}
              onClick={() => void setAt(choice.at(now()))}
              className="rounded-md border bg-background px-2 py-2 text-xs font-medium transition-colors hover:border-primary/50 hover:bg-primary/5 disabled:opacity-50"
            >
              {choice.label}
            </button>
          ))}
        </div>
      </section>
      <section aria-labelledby={`${headingId}-custom`} className="flex flex-col gap-2">
        <h3
          id={`${headingId}-custom`}
          className="flex items-center gap-1.5 text-xs font-semibold uppercase tracking-wide text-muted-foreground"
        >
          <CalendarClock aria-hidden="true" className="h-3.5 w-3.5" />
          Custom date &amp; time
        </h3>
        <div className="grid grid-cols-2 gap-2">
          <DatePicker
            value={date}
            onChange={setDate}
            minDate={isoDate(now())}
            placeholder="Date"
            label="Reminder date"
          />
          <input
            type="time"
            aria-label="Time"
            value={time}
            onChange={(event) => {
              setTime(event.target.value);
            }}
            className="rounded-md border bg-background px-2 py-1.5 text-sm outline-none focus:ring-2 focus:ring-primary/40"
          />
        </div>
      </section>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex justify-end">
        <button
          type="button"
          disabled={busy || date === '' || time === ''}
          onClick={() => {
            // A time that is not ahead of now is ignored.
            const at = customTime(date, time, now());
            if (at !== null) void setAt(at);
          }}
          className="rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:opacity-50"
        >
          {label}
        </button>
      </div>
    </DialogFrame>
  );
}
