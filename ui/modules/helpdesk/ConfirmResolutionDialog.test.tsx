import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ConfirmResolutionDialog } from './ConfirmResolutionDialog';
import type { Ticket } from './types';

const ticket = {
  id: 't-7',
  ticket_number: 1042,
  title: 'VPN drops <b>hourly</b>',
  status: 'resolved',
} as Ticket;

function open(updateTicket = vi.fn(() => Promise.resolve(ticket))) {
  const notify = vi.fn();
  const onDecided = vi.fn();
  const onClose = vi.fn();
  render(
    <ConfirmResolutionDialog
      orgId="org-1"
      ticket={ticket}
      onDecided={onDecided}
      onClose={onClose}
      client={{ updateTicket }}
      notify={notify}
    />,
  );
  return { updateTicket, notify, onDecided, onClose };
}

describe('ConfirmResolutionDialog', () => {
  it.each([
    [
      'Yes, issue is resolved',
      'closed',
      {
        notification_type: 'ticket_closed_resolved',
        title: 'Ticket #1042 confirmed & closed',
        body: '"VPN drops <b>hourly</b>" has been confirmed as resolved and closed.',
        severity: 'success',
      },
    ],
    [
      'No, issue persists — reopen',
      'open',
      {
        notification_type: 'ticket_reopened',
        title: 'Ticket #1042 reopened',
        body: 'Reporter has indicated the issue is not resolved. Ticket has been reopened.',
        severity: 'warning',
        action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't-7' } },
      },
    ],
    [
      'Close without resolution',
      'closed',
      {
        notification_type: 'ticket_closed_unresolved',
        title: 'Ticket #1042 closed (unresolved)',
        body: '"VPN drops <b>hourly</b>" has been closed without resolution.',
        severity: 'warning',
      },
    ],
  ])('"%s" sends %s and notifies', async (caption, status, expected) => {
    const { updateTicket, notify, onDecided, onClose } = open();
    fireEvent.click(screen.getByText(caption));
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
    expect(updateTicket).toHaveBeenCalledWith('org-1', 't-7', status);
    expect(onDecided).toHaveBeenCalledWith(expect.objectContaining({ id: 't-7', status }));
    expect(notify).toHaveBeenCalledWith('org-1', { icon: 'Ticket', ...expected });
  });

  it('keeps the dialog and notifies nothing when the service refuses', async () => {
    const refused = vi.fn(() => Promise.reject(new Error('HTTP 403')));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { notify, onClose, onDecided } = open(refused);
    fireEvent.click(screen.getByText('Yes, issue is resolved'));
    await waitFor(() => {
      expect(screen.getByText('Yes, issue is resolved').closest('button')).not.toBeDisabled();
    });
    expect(notify).not.toHaveBeenCalled();
    expect(onDecided).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('"Decide later" closes without a change', () => {
    const { updateTicket, onClose } = open();
    fireEvent.click(screen.getByText('Decide later'));
    expect(onClose).toHaveBeenCalled();
    expect(updateTicket).not.toHaveBeenCalled();
  });
});
