import { useStoreValue } from '../../core/store/createStore';
import { StatCard } from '../shared/formParts';
import { smsStore } from './smsStore';
import { barHeight, isDelivered, lastSevenDays, todaysMessages } from './summaries';

/** Today's figures, the all-time count and the last seven days, by the user's local days. */
export function SmsDashboard() {
  const state = useStoreValue(smsStore, (current) => current);
  if (!state.loaded) {
    return <p className="p-6 text-sm text-muted-foreground">Loading dashboard...</p>;
  }
  const today = todaysMessages(state.recentMessages);
  const days = lastSevenDays(state.recentMessages);
  const largest = Math.max(0, ...days.map((day) => day.count));

  return (
    <div className="flex flex-col gap-4">
      <div className="grid gap-3 sm:grid-cols-3">
        <StatCard
          label="Messages Sent Today"
          value={today.filter((m) => isDelivered(m.status)).length.toLocaleString()}
        />
        <StatCard
          label="Failed Today"
          value={today.filter((m) => m.status === 'failed').length.toLocaleString()}
        />
        <StatCard
          label="Total Messages"
          value={state.totalMessages.toLocaleString()}
          caption="all time"
        />
      </div>
      <section className="rounded-md border p-4" aria-label="Messages per Day (Last 7 Days)">
        <h2 className="mb-3 font-semibold">Messages per Day (Last 7 Days)</h2>
        {largest === 0 ? (
          <p className="text-sm text-muted-foreground">No messages yet</p>
        ) : (
          <div className="flex h-[220px] items-end gap-3">
            {days.map((day) => (
              <div key={day.day} className="flex flex-1 flex-col items-center gap-1">
                <span className="text-xs text-muted-foreground">{day.count}</span>
                <div
                  className="w-full max-w-12 rounded-t bg-primary"
                  style={{ height: barHeight(day.count, largest) }}
                  title={`${day.day}: ${String(day.count)}`}
                  data-testid="sms-day-bar"
                />
                <span className="text-xs">{day.label}</span>
              </div>
            ))}
          </div>
        )}
      </section>
    </div>
  );
}
