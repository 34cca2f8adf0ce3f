import { describe, expect, it } from 'vitest';
import { slaDuration, ticketNotification, ticketToast } from './ticketEvents';

const ME = 'me';

function event(overrides: Record<string, unknown> = {}, data: Record<string, unknown> = {}) {
  return {
    org_id: 'org-1',
    ticket_id: 't-9',
    actor_id: 'agent-1',
    event_type: 'updated',
    ...overrides,
    data: {
      title: 'Printer offline',
      ticket_number: 'HD-42',
      status: 'in_progress',
      priority: 'medium',
      description: 'Third floor printer does not respond',
      assignee_name: 'Ana Agent',
      reporter_name: 'Rita Reporter',
      ...data,
    },
  };
}

describe('helpdesk events as notifications', () => {
  it.each([
    {
      name: 'a new ticket',
      fields: event({ event_type: 'created' }),
      expected: {
        notification_type: 'ticket_created',
        title: 'New ticket assigned: #HD-42 Printer offline',
        body: 'Printer offline',
        icon: 'Ticket',
        severity: 'info',
        action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't-9' } },
        actor_name: 'Ana Agent',
      },
    },
    {
      name: 'a reply, high priority, without assignee',
      fields: event({ event_type: 'comment_added' }, { priority: 'high', assignee_name: null }),
      expected: {
        notification_type: 'ticket_comment_added',
        title: 'New reply on Ticket #HD-42',
        body: 'Third floor printer does not respond',
        icon: 'Mail',
        severity: 'warning',
        action: { label: 'View Comment', tab: 'helpdesk', params: { ticketId: 't-9' } },
        actor_name: 'Rita Reporter',
      },
    },
    {
      name: 'a critical ticket marked resolved',
      fields: event({}, { status: 'resolved', priority: 'critical' }),
      expected: {
        notification_type: 'ticket_updated',
        title: 'Ticket #HD-42 marked as Resolved',
        body: '"Printer offline" has been resolved. Please confirm the resolution.',
        icon: 'Ticket',
        severity: 'error',
        action: {
          label: 'Review & Confirm',
          tab: 'helpdesk',
          params: { ticketId: 't-9', action: 'confirm_resolution' },
        },
        actor_name: 'Ana Agent',
      },
    },
    {
      name: 'any other change, read from metadata, no event type',
      fields: { metadata: { ...event(), event_type: undefined } },
      expected: {
        notification_type: 'ticket_updated',
        title: 'Ticket #HD-42 updated — in_progress',
        body: 'Printer offline',
        severity: 'info',
        action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't-9' } },
      },
    },
  ])('$name', ({ fields, expected }) => {
    const pushed = ticketNotification(fields, ME);
    expect(pushed?.orgId).toBe('org-1');
    expect(pushed?.notification).toMatchObject(expected);
  });

  it.each([
    ['caused by the user', event({ actor_id: ME })],
    ['meant for another user', event({ target_user: 'someone-else' })],
    ['without an organisation', event({ org_id: undefined })],
    ['without a title', event({}, { title: '' })],
  ])('pushes nothing for an event %s', (_name, fields) => {
    expect(ticketNotification(fields, ME)).toBeNull();
  });

  it('still shows the toast for the user’s own event, but not for someone else’s', () => {
    expect(ticketToast(event({ actor_id: ME }), ME)).not.toBeNull();
    expect(ticketToast(event({ target_user: ME }), ME)).not.toBeNull();
    expect(ticketToast(event({ target_user: 'someone-else' }), ME)).toBeNull();
    expect(ticketToast({ ...event(), data: 'not an object' }, ME)).toBeNull();
  });
});

describe('ticket toast', () => {
  it.each([
    [0.5, '0m'],
    [45, '45m'],
    [60, '1h'],
    [150, '2h 30m'],
    [1440, '24h'],
  ])('shows %d minutes as %s', (minutes, text) => {
    expect(slaDuration(minutes)).toBe(text);
  });

  it('reads texts, priority and service-level targets with their local due times', () => {
    const due = new Date(2026, 11, 16, 14, 5).toISOString();
    const toast = ticketToast(
      event(
        { event_type: 'created' },
        {
          priority: 'urgent',
          category_name: 'Hardware',
          sla_policy_name: 'Gold',
          response_minutes: 150,
          response_due_at: due,
          resolution_minutes: '0',
        },
      ),
      ME,
    );
    expect(toast).toEqual({
      heading: 'New Ticket Assigned',
      line: '#HD-42 Printer offline',
      description: 'Third floor printer does not respond',
      priority: 'medium',
      reporter: 'Rita Reporter',
      category: 'Hardware',
      sla: { policy: 'Gold', response: '2h 30m (by 14:05)', resolve: null },
      ticketId: 't-9',
    });
    expect(ticketToast(event({}, { sla_policy_name: null }), ME)).toMatchObject({
      heading: 'Ticket Update',
      sla: null,
    });
  });
});
