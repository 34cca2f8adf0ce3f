import { CalendarClock, Video, X } from 'lucide-react';
import { meetingTime, meetingWho, type Meeting } from '../meetings';
import { meetingPeer } from '../startCalls';

interface Props {
  meeting: Meeting;
  myId: string | null;
  now: number;
  onJoin: () => void;
  onCancel: () => void;
}

/** One scheduled call: title, time and people, and "Join" or "Passed". */
export function MeetingRow({ meeting, myId, now, onJoin, onCancel }: Props) {
  const passed = meeting.fireAt <= now;
  const canJoin = meetingPeer(meeting.participants, myId) !== undefined;
  const who = meetingWho(meeting);
  return (
    <li
      data-testid="meeting-row"
      className={`flex items-center gap-3 rounded-lg border bg-card px-4 py-3 ${
        passed ? 'opacity-60' : ''
      }`}
    >
      <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary/10 text-primary">
        <CalendarClock className="h-5 w-5" aria-hidden />
      </span>
      <div className="min-w-0 flex-1">
        <p className="flex items-center gap-2">
          <span className="truncate text-sm font-medium">{meeting.title}</span>
          {meeting.autoTrigger ? (
            <span className="shrink-0 rounded-full bg-primary/10 px-2 py-0.5 text-[10px] font-semibold text-primary">
              Auto
            </span>
          ) : null}
        </p>
        <p className="truncate text-xs text-muted-foreground">
          {meetingTime(meeting.fireAt, new Date(now))}
          {who === '' ? '' : ` · ${who}`}
        </p>
      </div>
      {passed ? (
        <span className="shrink-0 text-xs font-medium text-muted-foreground">Passed</span>
      ) : (
        <>
          <button
            type="button"
            disabled={!canJoin}
            title={canJoin ? 'Join' : 'No other participant to call'}
            onClick={onJoin}
            className="inline-flex shrink-0 items-center gap-1.5 rounded-md bg-primary px-3 py-1.5 text-xs font-medium text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed disabled:opacity-50"
          >
            <Video className="h-3.5 w-3.5" aria-hidden />
            Join
          </button>
          <button
            type="button"
            title="Cancel meeting"
            aria-label="Cancel meeting"
            onClick={onCancel}
            className="shrink-0 rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground"
          >
            <X className="h-4 w-4" aria-hidden />
          </button>
        </>
      )}
    </li>
  );
}
