import { Activity } from 'lucide-react';
import { useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { useStoreValue } from '../../core/store/createStore';
import { BalanceCard } from './BalanceCard';
import { ComposeBulk } from './ComposeBulk';
import { ComposeSingle } from './ComposeSingle';
import { smsStore } from './smsStore';
import { todaysMessages } from './summaries';

type Mode = 'single' | 'bulk';
const MODES: readonly { key: Mode; label: string }[] = [
  { key: 'single', label: 'Single' },
  { key: 'bulk', label: 'Bulk' },
];

interface Props {
  orgId: string;
  onOpenSettings: () => void;
}

/** The composer beside the balance and today's activity. */
export function SendTab({ orgId, onOpenSettings }: Props) {
  const [mode, setMode] = useState<Mode>('single');
  const [switches, setSwitches] = useState(0);
  const senderIds = useStoreValue(smsStore, (state) => state.senderIds);
  const available = useStoreValue(smsStore, (state) => state.balance?.available_units ?? null);

  return (
    <div className="grid gap-4 lg:grid-cols-[minmax(0,2fr)_minmax(16rem,1fr)]">
      <section className="flex flex-col gap-3 rounded-md border p-4" aria-label="Compose SMS">
        <div className="flex items-center justify-between gap-3">
          <h2 className="font-semibold">Compose SMS</h2>
          <TabBar
            tabs={MODES}
            active={mode}
            onSelect={(next) => {
              if (next === mode) return;
              setMode(next);
              setSwitches((count) => count + 1);
            }}
            label="Mode"
            variant="pill"
          />
        </div>
        {/* Both forms stay mounted so switching keeps what was typed; it clears the notices. */}
        <div className={mode === 'single' ? '' : 'hidden'}>
          <ComposeSingle
            orgId={orgId}
            senderIds={senderIds}
            onOpenSettings={onOpenSettings}
            session={switches}
          />
        </div>
        <div className={mode === 'bulk' ? '' : 'hidden'}>
          <ComposeBulk
            orgId={orgId}
            senderIds={senderIds}
            available={available}
            session={switches}
          />
        </div>
      </section>
      <div className="flex flex-col gap-4">
        <BalanceCard orgId={orgId} />
        <TodayActivity />
      </div>
    </div>
  );
}

function TodayActivity() {
  const recent = useStoreValue(smsStore, (state) => state.recentMessages);
  const last = useStoreValue(smsStore, (state) => state.lastMessage);
  const today = todaysMessages(recent).length;
  return (
    <section className="flex flex-col gap-2 rounded-md border p-4" aria-label="Today's Activity">
      <h2 className="flex items-center gap-2 font-semibold">
        <Activity className="h-4 w-4" aria-hidden />
        {"Today's Activity"}
      </h2>
      <p>
        <span className="text-2xl font-semibold" data-testid="sms-today-count">
          {today.toLocaleString()}
        </span>{' '}
        <span className="text-sm text-muted-foreground">messages sent today</span>
      </p>
      <p className="text-sm text-muted-foreground">
        {last === null
          ? 'No messages yet'
          : `Last sent ${new Date(last.created_at).toLocaleTimeString()}`}
      </p>
    </section>
  );
}
