import { act, fireEvent, render, screen } from '@testing-library/react';
import type { ComponentProps } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { ShownNotification } from '../entries';
import { CLOSE_AFTER_MS, ReminderDialog } from './ReminderDialog';

const SHOWN: ShownNotification = {
  title: 'Invoice overdue',
  body: '',
  icon: 'CreditCard',
  severity: 'error',
  isRead: false,
  action: { label: 'Pay now', tab: 'billing', params: { invoiceId: 'inv-1' } },
  actorName: null,
};

// 23:30 local time on 31 December.
const LATE = new Date(2026, 11, 31, 23, 30);

type DialogApi = NonNullable<ComponentProps<typeof ReminderDialog>['api']>;

function open(api: { createReminder: unknown; deleteReminder: unknown }, replacing = false) {
  const onClose = vi.fn();
  render(
    <ReminderDialog
      orgId="org-1"
      entryId="n-1"
      shown={SHOWN}
      replacing={replacing ? { id: 'old-reminder' } : null}
      onClose={onClose}
      api={api as unknown as DialogApi}
      now={() => LATE}
    />,
  );
  return onClose;
}

describe('reminder dialog', () => {
  it('sets "Tomorrow 9 AM" at 09:00 local of the next day, then closes', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      const api = {
        createReminder: vi.fn(() => Promise.resolve({ id: 'r1' })),
        deleteReminder: vi.fn(() => Promise.resolve({})),
      };
      const onClose = open(api);
      expect(screen.getByText('Invoice overdue')).toBeInTheDocument();
      fireEvent.click(screen.getByRole('button', { name: 'Tomorrow 9 AM' }));
      await act(async () => {
        await Promise.resolve();
      });
      expect(api.createReminder).toHaveBeenCalledWith('org-1', {
        title: '⏰ Reminder: Invoice overdue',
        body: 'Invoice overdue',
        icon: 'CreditCard',
        severity: 'error',
        source_type: 'notification',
        source_id: 'n-1',
        fire_at: new Date(2027, 0, 1, 9, 0).toISOString(),
        action_label: 'Pay now',
        action_tab: 'billing',
        action_params: { invoiceId: 'inv-1' },
      });
      expect(screen.getByRole('button', { name: 'Reminder set!' })).toBeDisabled();
      act(() => {
        vi.advanceTimersByTime(CLOSE_AFTER_MS - 1);
      });
      expect(onClose).not.toHaveBeenCalled();
      act(() => {
        vi.advanceTimersByTime(1);
      });
      expect(onClose).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it('ignores a custom time that is not in the future', () => {
    const api = { createReminder: vi.fn(), deleteReminder: vi.fn() };
    open(api);
    fireEvent.click(screen.getByRole('button', { name: 'Date' }));
    fireEvent.click(screen.getByRole('button', { name: '31 Dec 2026' }));
    fireEvent.change(screen.getByLabelText('Time'), { target: { value: '23:30' } });
    fireEvent.click(screen.getByRole('button', { name: 'Set Reminder' }));
    expect(api.createReminder).not.toHaveBeenCalled();
    fireEvent.change(screen.getByLabelText('Time'), { target: { value: '23:45' } });
    fireEvent.click(screen.getByRole('button', { name: 'Set Reminder' }));
    expect(api.createReminder).toHaveBeenCalledTimes(1);
  });

  it('moves a reminder by adding the new one first and removing the old one only then', async () => {
    const calls: string[] = [];
    const api = {
      createReminder: vi.fn(() => {
        calls.push('create');
        return calls.length === 1
          ? Promise.reject(new Error('Reminders are full'))
          : Promise.resolve({ id: 'new' });
      }),
      deleteReminder: vi.fn((_org: string, id: string) => {
        calls.push(`delete ${id}`);
        return Promise.resolve({});
      }),
    };
    open(api, true);
    fireEvent.click(screen.getByRole('button', { name: 'In 1 hour' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Reminders are full');
    expect(calls).toEqual(['create']);

    fireEvent.click(screen.getByRole('button', { name: 'In 1 hour' }));
    await screen.findByRole('button', { name: 'Reminder set!' });
    expect(calls).toEqual(['create', 'create', 'delete old-reminder']);
  });

  it('shows the fixed sentence when a failure has no text', async () => {
    open({ createReminder: () => Promise.reject(new Error('')), deleteReminder: vi.fn() });
    fireEvent.click(screen.getByRole('button', { name: 'In 5 min' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to set reminder');
  });
});
