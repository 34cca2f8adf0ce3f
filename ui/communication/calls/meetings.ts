// Scheduled meetings: reminders of the organisation marked as scheduled calls.

export const SCHEDULED_CALL = 'scheduled_call';

export interface MeetingParticipant {
  id: string;
  display_name: string;
}

/** A reminder as the service keeps it; only the fields the Calls screen reads. */
export interface Reminder {
  id: string;
  title?: string | null;
  body?: string | null;
  source_type?: string | null;
  fire_at?: string | null;
  metadata?: unknown;
}

export interface Meeting {
  id: string;
  title: string;
  body: string;
  /** ms since the epoch */
  fireAt: number;
  participants: MeetingParticipant[];
  autoTrigger: boolean;
}

/** What the client posts to schedule a call. */
export interface NewScheduledCall {
  title: string;
  body: string;
  icon: 'phone';
  severity: 'info';
  source_type: typeof SCHEDULED_CALL;
  fire_at: string;
  action_label: 'Join Call';
  action_tab: 'calls';
  metadata: {
    participants: MeetingParticipant[];
    call_type: 'video';
    auto_trigger: boolean;
  };
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

function participantsOf(metadata: Record<string, unknown>): MeetingParticipant[] {
  const list = metadata.participants;
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry: unknown) =>
    isRecord(entry) && typeof entry.id === 'string' && entry.id !== ''
      ? [
          {
            id: entry.id,
            display_name: typeof entry.display_name === 'string' ? entry.display_name : '',
          },
        ]
      : [],
  );
}

/** The pending scheduled calls among reminders, soonest first; unreadable ones are left out. */
export function meetingsOf(reminders: Reminder[]): Meeting[] {
  const meetings: Meeting[] = [];
  for (const reminder of reminders) {
    if (reminder.source_type !== SCHEDULED_CALL) continue;
    const fireAt = Date.parse(reminder.fire_at ?? '');
    if (Number.isNaN(fireAt)) {
      console.warn('[Calls] Scheduled call without a readable time:', reminder.id);
      continue;
    }
    const metadata = isRecord(reminder.metadata) ? reminder.metadata : {};
    meetings.push({
      id: reminder.id,
      title: reminder.title ?? '',
      body: reminder.body ?? '',
      fireAt,
      participants: participantsOf(metadata),
      autoTrigger: metadata.auto_trigger === true,
    });
  }
  return meetings.sort((a, b) => a.fireAt - b.fireAt);
}

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export const monthShort = (month: number): string => MONTHS[month] ?? '';

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** "HH:MM" on a 24-hour clock, local time. */
export const clockTime = (date: Date): string =>
  `${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;

const dayNumber = (date: Date): number =>
  Math.round(new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime() / 86_400_000);

/** "Today at 09:30", "Tomorrow at 14:00", else "5 Mar at 10:15". */
export function meetingTime(fireAt: number, now: Date): string {
  const date = new Date(fireAt);
  const days = dayNumber(date) - dayNumber(now);
  const day =
    days === 0
      ? 'Today'
      : days === 1
        ? 'Tomorrow'
        : `${String(date.getDate())} ${monthShort(date.getMonth())}`;
  return `${day} at ${clockTime(date)}`;
}

/** What follows the time in a meeting's line: the participants' names, else the body. */
export function meetingWho(meeting: Meeting): string {
  const names = meeting.participants.map((participant) => participant.display_name);
  return names.length > 0 ? names.join(', ') : meeting.body;
}

/** The local date ("YYYY-MM-DD") and time ("HH:MM") as an ISO time in UTC. */
export function fireAtOf(date: string, time: string): string | null {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(date);
  const clock = /^(\d{2}):(\d{2})$/.exec(time);
  if (day === null || clock === null) return null;
  const local = new Date(
    Number(day[1]),
    Number(day[2]) - 1,
    Number(day[3]),
    Number(clock[1]),
    Number(clock[2]),
  );
  return Number.isNaN(local.getTime()) ? null : local.toISOString();
}

/** The reminder that schedules a video call with these people. */
export function scheduledCall(
  title: string,
  fireAt: string,
  participants: MeetingParticipant[],
  autoTrigger: boolean,
): NewScheduledCall {
  const names = participants.map((participant) => participant.display_name).join(', ');
  return {
    title: title.trim() || `Scheduled call with ${names}`,
    body: `Participants: ${names}`,
    icon: 'phone',
    severity: 'info',
    source_type: SCHEDULED_CALL,
    fire_at: fireAt,
    action_label: 'Join Call',
    action_tab: 'calls',
    metadata: { participants, call_type: 'video', auto_trigger: autoTrigger },
  };
}
