import { useState } from 'react';
import { pushNotification } from '../../communication/notifications';
import { DialogFrame } from '../../core/components/DialogFrame';
import { helpdeskApi, type HelpdeskApi } from './api';
import { RESOLUTION_CHOICES, type ResolutionChoice } from './resolution';
import type { Ticket } from './types';

interface Props {
  orgId: string;
  ticket: Ticket;
  /** Called with the status the reporter chose, once the service has it. */
  onDecided: (ticket: Ticket) => void;
  onClose: () => void;
  client?: Pick<HelpdeskApi, 'updateTicket'>;
  notify?: typeof pushNotification;
}

/** The reporter confirms, rejects or closes a ticket the assignee marked resolved. */
export function ConfirmResolutionDialog({
  orgId,
  ticket,
  onDecided,
  onClose,
  client = helpdeskApi,
  notify = pushNotification,
}: Props) {
  const [busy, setBusy] = useState(false);

  const choose = async (choice: ResolutionChoice) => {
    setBusy(true);
    try {
      await client.updateTicket(orgId, ticket.id, choice.status);
    } catch (error) {
      console.error('[Helpdesk] Failed to confirm resolution:', error);
      setBusy(false);
      return;
    }
    onDecided({ ...ticket, status: choice.status });
    notify(orgId, choice.notification(ticket));
    onClose();
  };

  return (
    <DialogFrame title="Confirm Ticket Resolution" onClose={onClose}>
      <div className="flex flex-col gap-3">
        <p className="font-medium">{`#${String(ticket.ticket_number)} — ${ticket.title}`}</p>
        <p className="text-sm">
          The assignee has marked this ticket as{' '}
          <span className="font-semibold text-green-600">resolved</span>. Please confirm whether the
          issue has been fixed to your satisfaction.
        </p>
        {RESOLUTION_CHOICES.map((choice) => (
          <button
            key={choice.caption}
            type="button"
            disabled={busy}
            className="flex flex-col items-start rounded-md border p-3 text-left hover:bg-muted disabled:opacity-50"
            onClick={() => void choose(choice)}
          >
            <span className="font-medium">{choice.caption}</span>
            <span className="text-xs text-muted-foreground">{choice.hint}</span>
          </button>
        ))}
        <button
          type="button"
          className="self-end text-sm text-muted-foreground hover:text-foreground"
          onClick={onClose}
        >
          Decide later
        </button>
      </div>
    </DialogFrame>
  );
}
