import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { orgStore } from '../../../core/orgs/orgStore';
import { NAVIGATE_EVENT } from '../../../core/workspace/navigation';
import { chatStore } from '../../chat';
import { notificationChannelStore } from '../channelStore';
import { notificationEntry } from '../entries';
import { NotificationCentre } from './NotificationCentre';

const CHANNEL = 'chan-1';
const AT = '2026-12-16T09:00:00.000Z';

type Call = { method: string; path: string };

function serve(reminders: unknown[] = []) {
  const calls: Call[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((url: string, init?: RequestInit) => {
      const path = new URL(url).pathname.replace(/^\/api\/v\d+/, '');
      calls.push({ method: init?.method ?? 'GET', path });
      const body = path.endsWith('/reminders') ? JSON.stringify(reminders) : '';
      return Promise.resolve(
        new Response(body === '' ? null : body, { status: body === '' ? 204 : 200 }),
      );
    }),
  );
  return calls;
}

beforeEach(() => {
  orgStore.setState({ activeOrg: { id: 'org-1', name: 'Acme Ltd', slug: 'acme' } });
  notificationChannelStore.setState({ channelIds: { 'org-1': CHANNEL } });
  chatStore.getState().setMessages(CHANNEL, [
    notificationEntry(
      CHANNEL,
      'n1',
      {
        notification_type: 'ticket_created',
        title: 'New ticket assigned: #7 VPN down',
        icon: 'NoSuchIcon',
        severity: 'warning',
        actor_name: 'Ana Agent',
        action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't7' } },
      },
      AT,
      0,
    ),
    {
      ...notificationEntry(CHANNEL, 'n2', { notification_type: 'x', title: '' }, AT, 1),
      plaintext: 'plain words',
    },
    notificationEntry(
      CHANNEL,
      'n3',
      { notification_type: 'old', title: 'Seen', is_read: true },
      AT,
      2,
    ),
  ]);
});

afterEach(() => {
  vi.unstubAllGlobals();
  chatStore.getState().reset();
  notificationChannelStore.getState().reset();
  orgStore.setState({ activeOrg: null });
});

describe('notification centre', () => {
  it('shows cards, plain text for unreadable entries, and acts on an entry once', () => {
    const calls = serve();
    const navigations: unknown[] = [];
    const listen = (event: Event) => navigations.push((event as CustomEvent).detail);
    window.addEventListener(NAVIGATE_EVENT, listen);
    render(<NotificationCentre />);

    expect(screen.getByText('Acme Ltd — updates and action items')).toBeInTheDocument();
    expect(screen.getByText('plain words')).toHaveClass('text-muted-foreground');
    const card = screen.getByRole('article', { name: 'New ticket assigned: #7 VPN down' });
    expect(within(card).getByText('by Ana Agent')).toBeInTheDocument();
    expect(within(card).getByLabelText('Unread')).toBeInTheDocument();
    expect(screen.getByRole('article', { name: 'Seen' })).toHaveAttribute('data-read', 'true');

    fireEvent.click(within(card).getByRole('button', { name: /View Ticket/ }));
    fireEvent.click(within(card).getByRole('button', { name: /View Ticket/ }));
    window.removeEventListener(NAVIGATE_EVENT, listen);
    expect(navigations).toEqual([
      { tab: 'helpdesk', params: { ticketId: 't7' } },
      { tab: 'helpdesk', params: { ticketId: 't7' } },
    ]);
    expect(calls.filter((call) => call.method === 'POST')).toEqual([
      { method: 'POST', path: '/orgs/org-1/notifications/n1/read' },
    ]);
    expect(card).toHaveAttribute('data-read', 'true');
    // Nothing is unread any more.
    expect(screen.queryByRole('button', { name: /Mark all read/ })).toBeNull();
  });

  it('marks everything read and shows a set reminder with its time', async () => {
    const calls = serve([
      { id: 'r1', source_id: 'n1', fire_at: new Date(2026, 11, 16, 15, 45).toISOString() },
    ]);
    render(<NotificationCentre />);
    const card = screen.getByRole('article', { name: 'New ticket assigned: #7 VPN down' });
    expect(await within(card).findByText(/Reminder set · 15:45/)).toBeInTheDocument();
    expect(within(card).queryByRole('button', { name: /Remind me/ })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: /Mark all read/ }));
    expect(card).toHaveAttribute('data-read', 'true');
    expect(calls).toContainEqual({ method: 'POST', path: '/orgs/org-1/notifications/read-all' });
  });
});
