import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Organization } from '../../../core/api/types';
import { authStore } from '../../../core/auth/authStore';
import { orgStore } from '../../../core/orgs/orgStore';
import { callManager } from '../windowCallManager';
import { CallsMain } from './CallsMain';

const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: { method?: string }) => Promise<unknown>>(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

const local = (day: number, hour: number, minute = 0) =>
  new Date(2026, 2, day, hour, minute).toISOString();

const reminders = [
  {
    id: 'r-later',
    title: 'Planning',
    body: 'Participants: nobody',
    source_type: 'scheduled_call',
    fire_at: local(9, 14),
    metadata: { participants: [], auto_trigger: false },
  },
  { id: 'r-note', title: 'Pay invoice', source_type: 'notification', fire_at: local(5, 12) },
  {
    id: 'r-passed',
    title: 'Morning sync',
    source_type: 'scheduled_call',
    fire_at: local(5, 8),
    metadata: { participants: [{ id: 'ana', display_name: 'Ana' }] },
  },
  {
    id: 'r-today',
    title: 'Standup',
    source_type: 'scheduled_call',
    fire_at: local(5, 11, 30),
    metadata: {
      participants: [
        { id: 'me', display_name: 'Me' },
        { id: 'bo', display_name: 'Bo' },
      ],
      auto_trigger: true,
    },
  },
];

const setup = () => ({
  user: userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) }),
  ...render(<CallsMain />),
});

beforeEach(() => {
  vi.clearAllMocks();
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2026, 2, 5, 10, 0));
  authStore.setState({ userId: 'me' });
  orgStore.setState({ activeOrg: { id: 'org-1', name: 'Acme' } as Organization });
  client.requestList.mockResolvedValue(reminders);
  client.request.mockResolvedValue({});
});
afterEach(() => {
  vi.useRealTimers();
});

const meetingRows = () => screen.getAllByTestId('meeting-row');

describe('upcoming meetings', () => {
  it('lists the scheduled calls of the organisation, soonest first', async () => {
    setup();
    await waitFor(() => {
      expect(meetingRows()).toHaveLength(3);
    });
    expect(client.requestList.mock.calls[0]?.[0]).toBe('/orgs/org-1/reminders?status=pending');
    expect(screen.getByText('3 scheduled')).toBeInTheDocument();
    expect(meetingRows().map((row) => row.textContent)).toEqual([
      'Morning syncToday at 08:00 · AnaPassed',
      'StandupAutoToday at 11:30 · Me, BoJoin',
      'Planning9 Mar at 14:00 · Participants: nobodyJoin',
    ]);
    expect(meetingRows()[0]).toHaveClass('opacity-60');
    expect(within(meetingRows()[0] as HTMLElement).queryByRole('button')).toBeNull();
  });

  it('joins by a video call to the first other participant, named by the title', async () => {
    const startCall = vi.spyOn(callManager, 'startCall').mockResolvedValue(undefined);
    const { user } = setup();
    await waitFor(() => {
      expect(meetingRows()).toHaveLength(3);
    });
    await user.click(within(meetingRows()[1] as HTMLElement).getByRole('button', { name: 'Join' }));
    expect(startCall).toHaveBeenCalledWith(
      expect.objectContaining({ callType: 'video', peerId: 'bo', peerName: 'Standup' }),
    );
    const lonely = within(meetingRows()[2] as HTMLElement).getByRole('button', { name: 'Join' });
    expect(lonely).toBeDisabled();
    expect(lonely).toHaveAttribute('title', 'No other participant to call');
  });

  it('cancels a meeting after asking, then reloads; a refusal is only logged', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { user } = setup();
    await waitFor(() => {
      expect(meetingRows()).toHaveLength(3);
    });
    client.requestList.mockResolvedValue(reminders.filter((entry) => entry.id !== 'r-today'));
    await user.click(
      within(meetingRows()[1] as HTMLElement).getByRole('button', { name: 'Cancel meeting' }),
    );
    expect(confirm).toHaveBeenCalledWith('Cancel this scheduled meeting?');
    expect(client.request).toHaveBeenCalledWith('/orgs/org-1/reminders/r-today', {
      method: 'DELETE',
    });
    await waitFor(() => {
      expect(meetingRows()).toHaveLength(2);
    });

    client.request.mockRejectedValueOnce(new Error('HTTP 500'));
    await user.click(
      within(meetingRows()[1] as HTMLElement).getByRole('button', { name: 'Cancel meeting' }),
    );
    await waitFor(() => {
      expect(error).toHaveBeenCalledWith('Failed to cancel:', expect.any(Error));
    });
    expect(meetingRows()).toHaveLength(2);
  });

  it('says when there are none', async () => {
    client.requestList.mockResolvedValue([]);
    setup();
    expect(await screen.findByText('No upcoming meetings')).toBeInTheDocument();
    expect(screen.getByText('Schedule a call to see it here')).toBeInTheDocument();
    expect(screen.getByText('Calls travel over encrypted peer-to-peer connections')).toBeVisible();
  });
});
