import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useCallback, useState } from 'react';
import { smallButton } from '../../shared/formStyles';
import { contractsApi } from '../api';
import { useLoadedList } from '../../shared/useLoadedList';
import { dateKey, monthGrid, monthRange } from './monthGrid';

const HEADINGS = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

const longDate = (date: string) =>
  new Date(`${date}T00:00:00`).toLocaleDateString('en-US', {
    weekday: 'long',
    month: 'long',
    day: 'numeric',
    year: 'numeric',
  });

/** A month of contract expiries and reminders. */
export function CalendarTab({ orgId }: { orgId: string }) {
  const today = new Date();
  const [shown, setShown] = useState({ year: today.getFullYear(), month: today.getMonth() });
  const [chosen, setChosen] = useState<string | null>(null);

  const load = useCallback(() => {
    const { start, end } = monthRange(shown.year, shown.month);
    return contractsApi.calendar(orgId, start, end);
  }, [orgId, shown]);
  const events = useLoadedList(load, 'Contracts', 'the calendar').items;

  const step = (by: number) => {
    const next = new Date(shown.year, shown.month + by, 1);
    setShown({ year: next.getFullYear(), month: next.getMonth() });
  };
  const on = (date: string) => events.filter((event) => event.date === date);
  const todayKey = dateKey(today);
  const picked = chosen === null ? [] : on(chosen);

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <button
          type="button"
          className={smallButton}
          aria-label="Previous month"
          onClick={() => {
            step(-1);
          }}
        >
          <ChevronLeft className="h-4 w-4" aria-hidden />
        </button>
        <h3 className="font-medium">
          {new Date(shown.year, shown.month, 1).toLocaleDateString('en-US', {
            month: 'long',
            year: 'numeric',
          })}
        </h3>
        <button
          type="button"
          className={smallButton}
          aria-label="Next month"
          onClick={() => {
            step(1);
          }}
        >
          <ChevronRight className="h-4 w-4" aria-hidden />
        </button>
      </div>
      <div className="grid grid-cols-7 gap-1 text-sm">
        {HEADINGS.map((heading) => (
          <div key={heading} className="text-center text-xs text-muted-foreground">
            {heading}
          </div>
        ))}
        {monthGrid(shown.year, shown.month).map((day) => {
          const dayEvents = on(day.date);
          const expiry = dayEvents.some((event) => event.type === 'expiry');
          const reminder = dayEvents.some((event) => event.type === 'reminder');
          return (
            <button
              key={day.date}
              type="button"
              aria-label={day.date}
              aria-pressed={chosen === day.date}
              onClick={() => {
                setChosen(day.date);
              }}
              className={`flex min-h-16 flex-col items-start gap-0.5 rounded-md border p-1 text-left ${
                day.inMonth ? '' : 'text-muted-foreground opacity-60'
              } ${chosen === day.date ? 'ring-1 ring-primary' : ''} ${day.date === todayKey ? 'bg-muted' : ''}`}
            >
              <span className="text-xs">{day.day}</span>
              {expiry && (
                <span className="rounded bg-red-100 px-1 text-[10px] text-red-800 dark:bg-red-900/40 dark:text-red-200">
                  Expiry
                </span>
              )}
              {reminder && (
                <span className="rounded bg-blue-100 px-1 text-[10px] text-blue-800 dark:bg-blue-900/40 dark:text-blue-200">
                  Reminder
                </span>
              )}
            </button>
          );
        })}
      </div>
      {chosen !== null && (
        <section className="rounded-md border p-3 text-sm">
          <h3 className="mb-2 font-medium">Events on {longDate(chosen)}</h3>
          {picked.length === 0 ? (
            <p className="text-muted-foreground">No events on this date.</p>
          ) : (
            <ul className="flex flex-col gap-1">
              {picked.map((event, index) => (
                <li key={`${event.type}-${String(index)}`}>
                  <span className="font-medium">
                    {event.type === 'expiry' ? 'Contract Expiration' : 'Reminder'}
                  </span>
                  {': '}
                  {event.title}
                  {event.type === 'reminder' &&
                    event.contract_title !== undefined &&
                    ` (${event.contract_title})`}
                </li>
              ))}
            </ul>
          )}
        </section>
      )}
    </div>
  );
}
