import { ArrowLeft } from 'lucide-react';
import { AttachmentLinks } from './attachments';
import { PriorityBadge, StatusBadge } from './Badges';
import { Comments } from './Comments';
import { countdown, dateTime } from './format';
import { TicketSidePanel } from './TicketSidePanel';
import { worksTickets } from './ticketRules';
import type { Agent, Ticket } from './types';

interface Props {
  orgId: string;
  userId: string | null;
  ticket: Ticket;
  agents: readonly Agent[];
  permissions: ReadonlySet<string>;
  onBack: () => void;
  onChanged: (ticket: Ticket) => void;
  onTransferred: (ticket: Ticket) => void;
}

/** One service-level line: met, counting down, or overdue (in red). */
function SlaLine(props: {
  label: string;
  due?: string | null;
  met?: string | null;
  metLabel: string;
}) {
  if (props.met) {
    return <p className="text-sm text-green-700">{`${props.metLabel} ${dateTime(props.met)}`}</p>;
  }
  if (!props.due) return null;
  const line = countdown(props.label, props.due);
  if (line === null) return null;
  return <p className={`text-sm ${line.overdue ? 'font-medium text-red-600' : ''}`}>{line.text}</p>;
}

export function TicketDetail(props: Props) {
  const { ticket } = props;
  const hasSla = Boolean(ticket.response_due_at || ticket.resolution_due_at);
  return (
    <div className="flex min-h-0 flex-1">
      <div className="flex min-w-0 flex-1 flex-col gap-5 overflow-auto p-4">
        <header className="flex flex-col gap-2">
          <button
            type="button"
            className="inline-flex w-fit items-center gap-1 text-sm text-muted-foreground hover:text-foreground"
            onClick={props.onBack}
            aria-label="Back to tickets"
          >
            <ArrowLeft className="h-4 w-4" aria-hidden />
            Back
          </button>
          <div className="flex flex-wrap items-center gap-2">
            <span className="text-muted-foreground">{`#${String(ticket.ticket_number)}`}</span>
            <h2 className="break-words text-lg font-semibold">{ticket.title}</h2>
            <StatusBadge status={ticket.status} />
            <PriorityBadge priority={ticket.priority} />
          </div>
        </header>
        <section className="flex flex-col gap-1">
          <h3 className="font-semibold">Description</h3>
          <p className="whitespace-pre-wrap break-words text-sm">
            {ticket.description || 'No description provided.'}
          </p>
        </section>
        {(ticket.metadata?.attachments?.length ?? 0) > 0 && (
          <section className="flex flex-col gap-1">
            <h3 className="font-semibold">Attachments</h3>
            <AttachmentLinks items={ticket.metadata?.attachments} />
          </section>
        )}
        {hasSla && (
          <section className="flex flex-col gap-1" data-testid="ticket-sla">
            <h3 className="font-semibold">SLA</h3>
            <SlaLine
              label="Response"
              due={ticket.response_due_at}
              met={ticket.responded_at}
              metLabel="Responded at"
            />
            <SlaLine
              label="Resolution"
              due={ticket.resolution_due_at}
              met={ticket.resolved_at}
              metLabel="Resolved at"
            />
          </section>
        )}
        <Comments
          key={ticket.id}
          orgId={props.orgId}
          ticketId={ticket.id}
          canWriteInternal={worksTickets(props.userId, ticket, props.agents, props.permissions)}
        />
      </div>
      <TicketSidePanel
        orgId={props.orgId}
        ticket={ticket}
        ownTicket={props.userId === ticket.reporter_id}
        agents={props.agents}
        permissions={props.permissions}
        onChanged={props.onChanged}
        onTransferred={props.onTransferred}
      />
    </div>
  );
}
