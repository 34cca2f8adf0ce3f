import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NAVIGATE_EVENT } from '../../../core/workspace/navigation';
import { toastFeed } from '../toastFeed';
import { ReminderToasts, REMINDER_TOAST_MS } from './ReminderToasts';
import { TicketToasts, TICKET_TOAST_MS } from './TicketToasts';

const reminder = (id: string) => ({
  reminderId: id,
  orgId: 'org-1',
  title: `Reminder ${id}`,
  body: 'Call the bank',
  icon: 'Bell',
  severity: 'info' as const,
  action: { label: 'Join Call', tab: 'calls' },
});

const ticket = {
  heading: 'Ticket Update',
  line: '#7 VPN down',
  description: null,
  priority: 'critical' as const,
  reporter: null,
  category: null,
  sla: null,
  ticketId: 't7',
};

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
  toastFeed.setState({ tickets: [], reminders: [] });
});

describe('toasts', () => {
  it('stack until their lifetime ends, each kind its own, and a reminder shows once', () => {
    render(
      <>
        <TicketToasts />
        <ReminderToasts />
      </>,
    );
    act(() => {
      toastFeed.getState().showReminder(reminder('r1'));
      toastFeed.getState().showReminder(reminder('r1'));
      toastFeed.getState().showTicket(ticket);
    });
    expect(screen.getAllByRole('status', { name: 'Reminder' })).toHaveLength(1);
    expect(screen.getByRole('status', { name: 'Ticket Update' })).toHaveTextContent('critical');

    act(() => {
      vi.advanceTimersByTime(TICKET_TOAST_MS);
    });
    expect(screen.queryByRole('status', { name: 'Ticket Update' })).toBeNull();
    expect(screen.getByRole('status', { name: 'Reminder' })).toBeInTheDocument();
    act(() => {
      vi.advanceTimersByTime(REMINDER_TOAST_MS - TICKET_TOAST_MS);
    });
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('closes a reminder and opens its tab from the action button, or just closes it', () => {
    const navigations: unknown[] = [];
    const listen = (event: Event) => navigations.push((event as CustomEvent).detail);
    window.addEventListener(NAVIGATE_EVENT, listen);
    render(<ReminderToasts />);
    act(() => {
      toastFeed.getState().showReminder(reminder('r1'));
      toastFeed.getState().showReminder(reminder('r2'));
    });
    const [first, second] = screen.getAllByRole('status', { name: 'Reminder' });
    fireEvent.click(within(first as HTMLElement).getByRole('button', { name: /Join Call/ }));
    fireEvent.click(within(second as HTMLElement).getByRole('button', { name: 'Close' }));
    window.removeEventListener(NAVIGATE_EVENT, listen);
    expect(navigations).toEqual([{ tab: 'calls' }]);
    expect(screen.queryByRole('status')).toBeNull();
  });
});
