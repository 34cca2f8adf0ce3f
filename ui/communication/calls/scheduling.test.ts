import { describe, expect, it } from 'vitest';
import { partOfDay, QUARTER_HOURS } from './calendar';
import { fireAtOf, meetingsOf, meetingTime, meetingWho, scheduledCall } from './meetings';

describe('meetings from reminders', () => {
  it('keeps readable scheduled calls only, soonest first', () => {
    const meetings = meetingsOf([
      { id: 'late', source_type: 'scheduled_call', fire_at: '2026-03-06T09:00:00Z', title: 'B' },
      { id: 'other', source_type: 'notification', fire_at: '2026-03-01T09:00:00Z' },
      { id: 'broken', source_type: 'scheduled_call', fire_at: 'soon' },
      {
        id: 'early',
        source_type: 'scheduled_call',
        fire_at: '2026-03-05T09:00:00Z',
        title: 'A',
        body: 'Participants: Ana',
        metadata: {
          participants: [{ id: 'ana', display_name: 'Ana' }, { display_name: 'no id' }, 'x'],
          auto_trigger: true,
        },
      },
    ]);
    expect(meetings.map((meeting) => meeting.id)).toEqual(['early', 'late']);
    expect(meetings[0]).toMatchObject({
      participants: [{ id: 'ana', display_name: 'Ana' }],
      autoTrigger: true,
    });
    expect(meetings[1]).toMatchObject({ participants: [], autoTrigger: false, body: '' });
    expect(meetings.map(meetingWho)).toEqual(['Ana', '']);
  });

  it.each([
    [new Date(2026, 2, 5, 9, 5), 'Today at 09:05'],
    [new Date(2026, 2, 6, 23, 45), 'Tomorrow at 23:45'],
    [new Date(2026, 2, 9, 14, 0), '9 Mar at 14:00'],
    [new Date(2026, 3, 1, 0, 0), '1 Apr at 00:00'],
  ])('tells when %s is, from 5 Mar', (when, text) => {
    expect(meetingTime(when.getTime(), new Date(2026, 2, 5, 18, 0))).toBe(text);
  });

  it('reads the chosen day and time as local time', () => {
    expect(fireAtOf('2026-03-05', '09:30')).toBe(new Date(2026, 2, 5, 9, 30).toISOString());
    expect(fireAtOf('', '09:30')).toBeNull();
    expect(fireAtOf('2026-03-05', '9:30')).toBeNull();
  });

  it('posts a video call reminder with the names, and a title made from them when blank', () => {
    const people = [
      { id: 'ana', display_name: 'Ana' },
      { id: 'bo', display_name: 'Bo' },
    ];
    expect(scheduledCall('  ', '2026-03-05T08:30:00.000Z', people, true)).toEqual({
      title: 'Scheduled call with Ana, Bo',
      body: 'Participants: Ana, Bo',
      icon: 'phone',
      severity: 'info',
      source_type: 'scheduled_call',
      fire_at: '2026-03-05T08:30:00.000Z',
      action_label: 'Join Call',
      action_tab: 'calls',
      metadata: { participants: people, call_type: 'video', auto_trigger: true },
    });
    expect(scheduledCall('Standup', '', people, false).title).toBe('Standup');
  });
});

describe('time slots', () => {
  it('offers every quarter hour, named by its part of the day', () => {
    expect(QUARTER_HOURS).toHaveLength(96);
    expect([QUARTER_HOURS[0]?.value, QUARTER_HOURS[1]?.value, QUARTER_HOURS[95]?.value]).toEqual([
      '00:00',
      '00:15',
      '23:45',
    ]);
    expect([5, 6, 11, 12, 17, 18, 21, 22].map(partOfDay)).toEqual([
      'Night',
      'Morning',
      'Morning',
      'Afternoon',
      'Afternoon',
      'Evening',
      'Evening',
      'Night',
    ]);
  });
});
