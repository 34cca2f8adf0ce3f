import { statusLabel } from './format';
import type { Agent, Ticket } from './types';

export const MAX_TITLE = 200;
export const MAX_DESCRIPTION = 20_000;

/** Why the form cannot be sent yet, or null when it can. */
export function ticketProblem(title: string, description: string): string | null {
  if (title.trim().length > MAX_TITLE) {
    return `The title is too long (at most ${String(MAX_TITLE)} characters).`;
  }
  if (description.trim().length > MAX_DESCRIPTION) {
    return `The description is too long (at most ${MAX_DESCRIPTION.toLocaleString('en')} characters).`;
  }
  return null;
}

/** The statuses the detail view offers for this ticket to this user. */
export function statusChoices(current: string, permissions: ReadonlySet<string>) {
  const values = ['open', 'in_progress', 'waiting'];
  if (permissions.has('tickets.close')) values.push('resolved');
  if (current === 'closed') values.push('closed');
  if (!values.includes(current)) values.push(current);
  return values.map((value) => ({ value, label: statusLabel(value) }));
}

/** Whether the user works tickets and so may read and write internal notes. */
export function worksTickets(
  userId: string | null,
  ticket: Ticket,
  agents: readonly Agent[],
  permissions: ReadonlySet<string>,
): boolean {
  if (userId === null) return false;
  return (
    permissions.has('tickets.assign') ||
    permissions.has('tickets.view_all') ||
    ticket.assignee_id === userId ||
    agents.some((agent) => agent.user_id === userId)
  );
}
