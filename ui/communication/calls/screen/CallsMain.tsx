import { CalendarPlus, Lock, Phone } from 'lucide-react';
import { useEffect, type ReactNode } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { callsApi } from '../callsApi';
import { ScheduleCallDialog } from '../dialogs/ScheduleCallDialog';
import { StartCallDialog } from '../dialogs/StartCallDialog';
import { joinMeeting } from '../startCalls';
import { useNow } from '../useCall';
import { callsDialogStore, closeCallsDialog, openCallsDialog } from './callsDialogs';
import { MeetingRow } from './MeetingRow';
import { useMeetings } from './useMeetings';

function BigButton(props: { icon: ReactNode; label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={props.onClick}
      className="flex flex-col items-center justify-center gap-3 rounded-lg border bg-card px-6 py-8 text-card-foreground shadow-sm transition-colors hover:border-primary hover:bg-primary/5"
    >
      <span className="flex h-14 w-14 items-center justify-center rounded-full bg-primary text-primary-foreground">
        {props.icon}
      </span>
      <span className="text-base font-semibold">{props.label}</span>
    </button>
  );
}

/** The right side of "Calls": start or schedule a call, and the upcoming meetings. */
export function CallsMain() {
  const myId = useStoreValue(authStore, (state) => state.userId);
  const dialog = useStoreValue(callsDialogStore, (state) => state.open);
  const { orgId, meetings, reload } = useMeetings();
  const now = useNow(30_000);
  // A dialog left open does not come back the next time the screen shows.
  useEffect(() => closeCallsDialog, []);

  const cancel = async (meetingId: string) => {
    if (orgId === null || !window.confirm('Cancel this scheduled meeting?')) return;
    try {
      await callsApi().deleteReminder(orgId, meetingId);
      await reload();
    } catch (error) {
      console.error('Failed to cancel:', error);
    }
  };

  return (
    <div className="flex h-full flex-col overflow-y-auto">
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-8 px-6 py-10">
        <div className="grid grid-cols-2 gap-4">
          <BigButton
            icon={<Phone className="h-6 w-6" aria-hidden />}
            label="Start Call"
            onClick={() => {
              openCallsDialog('start');
            }}
          />
          <BigButton
            icon={<CalendarPlus className="h-6 w-6" aria-hidden />}
            label="Schedule Call"
            onClick={() => {
              openCallsDialog('schedule');
            }}
          />
        </div>
        <p className="-mt-4 flex items-center justify-center gap-1.5 text-xs text-muted-foreground">
          <Lock className="h-3.5 w-3.5" aria-hidden />
          Calls travel over encrypted peer-to-peer connections
        </p>
        <section className="flex flex-col gap-3" aria-label="Upcoming Meetings">
          <div className="flex items-baseline justify-between">
            <h3 className="text-base font-semibold">Upcoming Meetings</h3>
            <span className="text-xs text-muted-foreground">{meetings.length} scheduled</span>
          </div>
          {meetings.length === 0 ? (
            <div className="flex flex-col items-center gap-1 rounded-lg border border-dashed px-4 py-10 text-center">
              <p className="text-sm font-medium">No upcoming meetings</p>
              <p className="text-xs text-muted-foreground">Schedule a call to see it here</p>
            </div>
          ) : (
            <ul className="flex flex-col gap-2">
              {meetings.map((meeting) => (
                <MeetingRow
                  key={meeting.id}
                  meeting={meeting}
                  myId={myId}
                  now={now}
                  onJoin={() => {
                    joinMeeting(meeting, myId);
                  }}
                  onCancel={() => void cancel(meeting.id)}
                />
              ))}
            </ul>
          )}
        </section>
      </div>
      {dialog === 'start' ? <StartCallDialog onClose={closeCallsDialog} /> : null}
      {dialog === 'schedule' ? (
        <ScheduleCallDialog orgId={orgId} onClose={closeCallsDialog} onScheduled={reload} />
      ) : null}
    </div>
  );
}
