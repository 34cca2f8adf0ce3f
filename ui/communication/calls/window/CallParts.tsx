import { Maximize2, PhoneOff } from 'lucide-react';
import type { ReactNode } from 'react';
import { Avatar } from '../../shared/Avatar';
import { elapsedOf, formatElapsed } from '../callClock';
import type { CallSnapshot } from '../callTypes';
import { callManager } from '../windowCallManager';

interface RoundButtonProps {
  label: string;
  onClick: () => void;
  children: ReactNode;
  /** A switched-off state (muted, camera off) shows inverted. */
  pressed?: boolean;
  danger?: boolean;
  small?: boolean;
}

/** A round icon button of the call window, named by its label. */
export function RoundButton({
  label,
  onClick,
  children,
  pressed,
  danger,
  small,
}: RoundButtonProps) {
  const tone = danger
    ? 'bg-red-600 text-white hover:bg-red-700'
    : pressed
      ? 'bg-foreground text-background hover:bg-foreground/90'
      : 'bg-muted text-foreground hover:bg-muted/70';
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      aria-pressed={pressed}
      onClick={onClick}
      className={`inline-flex shrink-0 items-center justify-center rounded-full transition-colors ${
        small ? 'h-8 w-8' : 'h-12 w-12'
      } ${tone}`}
    >
      {children}
    </button>
  );
}

/** The call after the other side ended it: who, "Call ended" and how long it lasted. */
export function CallEndedCard({ call }: { call: CallSnapshot }) {
  const elapsed = elapsedOf(call, call.endedAt ?? 0);
  return (
    <div className="fixed inset-0 z-40 flex items-center justify-center bg-background/95 p-4">
      <div
        role="status"
        className="flex w-full max-w-xs flex-col items-center gap-2 rounded-lg border bg-card p-8 text-center text-card-foreground shadow-lg"
      >
        <Avatar name={call.peerName} size="xl" />
        <h2 className="mt-2 text-lg font-semibold">{call.peerName}</h2>
        <p className="text-sm font-medium text-muted-foreground">Call ended</p>
        {call.endReason === 'busy' ? (
          <p className="text-xs text-muted-foreground">The line was busy</p>
        ) : null}
        {elapsed >= 1000 ? (
          <p className="text-xs text-muted-foreground">Duration: {formatElapsed(elapsed)}</p>
        ) : null}
      </div>
    </div>
  );
}

interface PillProps {
  call: CallSnapshot;
  line: string;
  onRestore: () => void;
}

/** The minimised call: a pill at the top right that keeps the call at hand. */
export function CallPill({ call, line, onRestore }: PillProps) {
  return (
    <div
      role="region"
      aria-label={`Call with ${call.peerName}`}
      className="fixed right-4 top-4 z-40 flex items-center gap-3 rounded-full border bg-card py-1.5 pl-4 pr-1.5 text-card-foreground shadow-lg"
    >
      <span
        className={`h-2 w-2 shrink-0 rounded-full ${
          call.status === 'active' ? 'bg-emerald-500' : 'animate-pulse bg-amber-400'
        }`}
        aria-hidden
      />
      <span className="flex min-w-0 flex-col">
        <span className="max-w-[10rem] truncate text-sm font-medium">{call.peerName}</span>
        <span className="text-xs tabular-nums text-muted-foreground">{line}</span>
      </span>
      <RoundButton label="Restore" onClick={onRestore} small>
        <Maximize2 className="h-4 w-4" aria-hidden />
      </RoundButton>
      <RoundButton
        label="End call"
        danger
        small
        onClick={() => {
          callManager.endCall();
        }}
      >
        <PhoneOff className="h-4 w-4" aria-hidden />
      </RoundButton>
    </div>
  );
}
