import type { NotificationBody } from '../../communication/notifications';
import type { Ticket } from './types';

export interface ResolutionChoice {
  caption: string;
  hint: string;
  status: 'closed' | 'open';
  notification: (ticket: Pick<Ticket, 'id' | 'ticket_number' | 'title'>) => NotificationBody;
}

const number = (ticket: Pick<Ticket, 'ticket_number'>) => String(ticket.ticket_number);

/** The reporter's three answers to a ticket marked resolved, and what each one announces. */
export const RESOLUTION_CHOICES: readonly ResolutionChoice[] = [
  {
    caption: 'Yes, issue is resolved',
    hint: 'Close the ticket as successfully resolved',
    status: 'closed',
    notification: (ticket) => ({
      notification_type: 'ticket_closed_resolved',
      title: `Ticket #${number(ticket)} confirmed & closed`,
      body: `"${ticket.title}" has been confirmed as resolved and closed.`,
      icon: 'Ticket',
      severity: 'success',
    }),
  },
  {
    caption: 'No, issue persists — reopen',
    hint: 'Reopen the ticket so the team can continue working on it',
    status: 'open',
    notification: (ticket) => ({
      notification_type: 'ticket_reopened',
      title: `Ticket #${number(ticket)} reopened`,
      body: 'Reporter has indicated the issue is not resolved. Ticket has been reopened.',
      icon: 'Ticket',
      severity: 'warning',
      action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: ticket.id } },
    }),
  },
  {
    caption: 'Close without resolution',
    hint: 'Close the ticket as unresolved (e.g., no longer needed, duplicate)',
    status: 'closed',
    notification: (ticket) => ({
      notification_type: 'ticket_closed_unresolved',
      title: `Ticket #${number(ticket)} closed (unresolved)`,
      body: `"${ticket.title}" has been closed without resolution.`,
      icon: 'Ticket',
      severity: 'warning',
    }),
  },
];
