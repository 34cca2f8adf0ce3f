import { AlarmClock, ArrowRight } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { navigate } from '../../../core/workspace/navigation';
import { SEVERITY_LOOK } from '../look';
import { NotificationIcon } from '../NotificationIcon';
import { toastFeed } from '../toastFeed';
import type { FiredReminder } from '../types';
import { ToastCard, ToastPortal } from './ToastCard';

export const REMINDER_TOAST_MS = 20_000;

function ReminderToast({ reminder, onClose }: { reminder: FiredReminder; onClose: () => void }) {
  const look = SEVERITY_LOOK[reminder.severity];
  return (
    <ToastCard
      label="Reminder"
      lifetimeMs={REMINDER_TOAST_MS}
      onClose={onClose}
      barClass="bg-primary"
    >
      <div className="flex gap-3">
        <span
          className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-full ${look.iconBox}`}
        >
          {reminder.icon === 'Bell' ? (
            <AlarmClock aria-hidden="true" className="h-[18px] w-[18px]" />
          ) : (
            <NotificationIcon
              name={reminder.icon}
              severity={reminder.severity}
              className="h-[18px] w-[18px]"
            />
          )}
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-0.5">
          <p className="text-xs font-semibold uppercase tracking-wide text-primary">Reminder</p>
          <p className="text-sm font-semibold">{reminder.title}</p>
          {reminder.body === '' ? null : (
            <p className="line-clamp-2 text-sm text-muted-foreground">{reminder.body}</p>
          )}
          {reminder.action === null ? null : (
            <button
              type="button"
              onClick={() => {
                const action = reminder.action;
                onClose();
                if (action !== null) navigate(action.tab, action.params);
              }}
              className="mt-2 inline-flex w-fit items-center gap-1 rounded-md bg-primary px-2.5 py-1.5 text-xs font-medium text-primary-foreground hover:bg-primary/90"
            >
              {reminder.action.label}
              <ArrowRight aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
          )}
        </div>
      </div>
    </ToastCard>
  );
}

/** The reminders that have come due, stacked at the top right until they go. */
export function ReminderToasts() {
  const shown = useStoreValue(toastFeed, (state) => state.reminders);
  if (shown.length === 0) return null;
  return (
    <ToastPortal>
      {shown.map(({ key, item }) => (
        <ReminderToast
          key={key}
          reminder={item}
          onClose={() => {
            toastFeed.getState().closeReminder(key);
          }}
        />
      ))}
    </ToastPortal>
  );
}
