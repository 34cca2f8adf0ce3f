import { Monitor, Phone, Video } from 'lucide-react';
import type { ReactNode } from 'react';
import { callManager, newCallId, type CallType } from '../../communication/calls';
import { chatStore } from '../../communication/chat';
import { requestRemoteSupportThrough } from '../../communication/remote';
import { useStoreValue } from '../../core/store/createStore';
import { SelectDropdown } from '../shared/SelectDropdown';
import { helpdeskApi } from './api';
import { PriorityBadge } from './Badges';
import { dateTime } from './format';
import { statusChoices } from './ticketRules';
import { TicketTeam } from './TicketTeam';
import type { Agent, Ticket } from './types';

interface Props {
  orgId: string;
  ticket: Ticket;
  /** The signed-in user raised the ticket: there is no one else's screen to look at. */
  ownTicket: boolean;
  agents: readonly Agent[];
  permissions: ReadonlySet<string>;
  onChanged: (ticket: Ticket) => void;
  onTransferred: (ticket: Ticket) => void;
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <h4 className="text-xs font-semibold uppercase text-muted-foreground">{label}</h4>
      <div className="text-sm">{children}</div>
    </div>
  );
}

const actionClass =
  'inline-flex items-center gap-1 rounded-md border px-2 py-1 text-sm hover:bg-muted ' +
  'disabled:cursor-not-allowed disabled:opacity-50';

export function TicketSidePanel({
  orgId,
  ticket,
  ownTicket,
  agents,
  permissions,
  onChanged,
  onTransferred,
}: Props) {
  const online = useStoreValue(
    chatStore,
    (state) => state.presence[ticket.reporter_id] === 'online',
  );

  const changeStatus = async (status: string) => {
    if (status === ticket.status) return;
    try {
      onChanged(await helpdeskApi.updateTicket(orgId, ticket.id, status));
    } catch (error) {
      console.error('[Helpdesk] Failed to change status:', error);
    }
  };

  const call = (callType: CallType) => {
    void callManager.startCall({
      callId: newCallId(),
      callType,
      peerId: ticket.reporter_id,
      peerName: ticket.reporter_name || 'User',
    });
  };

  // The ticket's call makes the session and asks the reporter; this window then waits for the
  // answer as the supporter, and the overlay shows progress or the failure.
  const launchRemote = () => {
    requestRemoteSupportThrough(
      ticket.reporter_id,
      ticket.reporter_name,
      `Ticket #${ticket.ticket_number}: ${ticket.title}`,
      () => helpdeskApi.launchRemoteFromTicket(orgId, ticket.id),
    );
  };

  const offline = 'Reporter is offline';
  return (
    <aside className="flex w-72 shrink-0 flex-col gap-4 overflow-auto border-l p-4">
      <Field label="Status">
        <SelectDropdown
          value={ticket.status}
          onChange={(status) => void changeStatus(status)}
          options={statusChoices(ticket.status, permissions)}
          aria-label="Ticket status"
        />
        {ticket.status === 'closed' && (
          <p className="mt-1 text-xs text-muted-foreground">Closed by reporter confirmation</p>
        )}
      </Field>
      <Field label="Priority">
        <PriorityBadge priority={ticket.priority} />
      </Field>
      <Field label="Assignee">{ticket.assignee_name || 'Unassigned'}</Field>
      <Field label="Reporter">
        <span className="inline-flex items-center gap-2">
          <span
            className={`h-2 w-2 rounded-full ${online ? 'bg-green-500' : 'bg-gray-300'}`}
            aria-label={online ? 'Online' : 'Offline'}
          />
          {ticket.reporter_name}
        </span>
      </Field>
      <Field label="Contact Reporter">
        <div className="flex gap-2">
          <button
            type="button"
            className={actionClass}
            disabled={!online}
            title={online ? 'Voice' : offline}
            onClick={() => {
              call('voice');
            }}
          >
            <Phone className="h-4 w-4" aria-hidden />
            Voice
          </button>
          <button
            type="button"
            className={actionClass}
            disabled={!online}
            title={online ? 'Video' : offline}
            onClick={() => {
              call('video');
            }}
          >
            <Video className="h-4 w-4" aria-hidden />
            Video
          </button>
        </div>
        {!online && (
          <p className="mt-1 text-xs text-muted-foreground">Reporter is currently offline</p>
        )}
      </Field>
      {ticket.tags && ticket.tags.length > 0 && (
        <Field label="Tags">
          <div className="flex flex-wrap gap-1">
            {ticket.tags.map((tag) => (
              <span key={tag} className="rounded-full bg-muted px-2 py-0.5 text-xs">
                {tag}
              </span>
            ))}
          </div>
        </Field>
      )}
      <Field label="Created">{dateTime(ticket.created_at)}</Field>
      <Field label="Updated">{dateTime(ticket.updated_at)}</Field>
      <button
        type="button"
        className={actionClass}
        disabled={ownTicket}
        title={ownTicket ? 'You raised this ticket' : undefined}
        onClick={launchRemote}
      >
        <Monitor className="h-4 w-4" aria-hidden />
        Launch Remote Support
      </button>
      {permissions.has('tickets.assign') && (
        <TicketTeam orgId={orgId} ticket={ticket} agents={agents} onTransferred={onTransferred} />
      )}
    </aside>
  );
}
