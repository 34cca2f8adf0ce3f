import type { ServiceContext } from '../../core/context.ts';
import { notify, type NotificationInput } from './records.ts';

const HOUR_MS = 60 * 60 * 1000;

const DEMO: { hoursAgo: number; read: boolean; fields: NotificationInput }[] = [
  {
    hoursAgo: 50,
    read: true,
    fields: {
      notification_type: 'member_joined',
      title: 'Neema Kweka joined Acme Logistics',
      body: 'Neema now has the role "Sales Clerk".',
      icon: 'UserPlus',
      severity: 'info',
      actor_name: 'Amina Mushi',
    },
  },
  {
    hoursAgo: 20,
    read: false,
    fields: {
      notification_type: 'payment_received',
      title: 'Invoice INV-2041 paid',
      body: 'TZS 1,250,000 from Kilimo Traders was settled by mobile money.',
      icon: 'CreditCard',
      severity: 'success',
      action_label: 'View analytics',
      action_tab: 'analytics',
    },
  },
  {
    hoursAgo: 3,
    read: false,
    fields: {
      notification_type: 'ticket_created',
      title: 'New ticket assigned: #1042 Scanner at depot 3 offline',
      body: 'Scanner at depot 3 offline',
      icon: 'Ticket',
      severity: 'warning',
      action_label: 'View Ticket',
      action_tab: 'helpdesk',
      action_params: { ticketId: 'demo-ticket-1042' },
      actor_name: 'Baraka Mwita',
    },
  },
];

/** A few notifications of amina's in Acme, oldest first. */
export function seedDemoNotifications(ctx: ServiceContext, orgId: string, userId: string): void {
  for (const entry of DEMO) {
    notify(ctx, orgId, userId, entry.fields, {
      quiet: true,
      isRead: entry.read,
      createdAt: ctx.clock.iso(-entry.hoursAgo * HOUR_MS),
    });
  }
}
