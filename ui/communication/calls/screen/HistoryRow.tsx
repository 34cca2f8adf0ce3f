import { Phone, PhoneIncoming, PhoneMissed, PhoneOutgoing, Video } from 'lucide-react';
import { relativeTime } from '../../../core/time/relativeTime';
import { Avatar } from '../../shared/Avatar';
import type { CallHistoryEntry } from '../history';

function direction(entry: CallHistoryEntry) {
  if (entry.outgoing)
    return { Icon: PhoneOutgoing, words: 'Outgoing', tone: 'text-muted-foreground' };
  if (entry.missed) return { Icon: PhoneMissed, words: 'Missed', tone: 'text-destructive' };
  return { Icon: PhoneIncoming, words: 'Incoming', tone: 'text-muted-foreground' };
}

interface Props {
  entry: CallHistoryEntry;
  onSelect: () => void;
}

/** One conversation's newest call: who, which way, when, and voice or video. */
export function HistoryRow({ entry, onSelect }: Props) {
  const { Icon, words, tone } = direction(entry);
  const Kind = entry.video ? Video : Phone;
  return (
    <button
      type="button"
      onClick={onSelect}
      data-testid="call-row"
      className="flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left transition-colors hover:bg-muted"
    >
      <Avatar value={entry.avatar} name={entry.peerName} group={entry.group} />
      <span className="flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="truncate text-sm font-medium">
          {entry.peerName}
          {entry.count > 1 ? (
            <span className="ml-1 text-muted-foreground">({entry.count})</span>
          ) : null}
        </span>
        <span className={`flex items-center gap-1.5 text-xs ${tone}`}>
          <Icon className="h-3.5 w-3.5 shrink-0" aria-hidden />
          <span>{words}</span>
          <span className="text-muted-foreground">· {relativeTime(entry.time)}</span>
        </span>
      </span>
      <Kind
        className="h-4 w-4 shrink-0 text-muted-foreground"
        aria-label={entry.video ? 'Video call' : 'Voice call'}
      />
    </button>
  );
}
