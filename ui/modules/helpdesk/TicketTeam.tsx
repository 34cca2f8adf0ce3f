import { X } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { helpdeskApi } from './api';
import type { Agent, Collaborator, Ticket } from './types';

interface Props {
  orgId: string;
  ticket: Ticket;
  agents: readonly Agent[];
  onTransferred: (ticket: Ticket) => void;
}

const agentOption = (agent: Agent) => ({
  value: agent.user_id,
  label: agent.display_name || agent.username,
  sublabel: agent.role,
});

/** Options from the active agents matching the typed text. */
const searchAmong = (agents: readonly Agent[]) => (text: string) => {
  const typed = text.trim().toLowerCase();
  return Promise.resolve(
    agents
      .filter((agent) =>
        `${agent.display_name ?? ''} ${agent.username}`.toLowerCase().includes(typed),
      )
      .map(agentOption),
  );
};

const buttonClass =
  'rounded-md border px-2 py-1 text-sm hover:bg-muted disabled:cursor-not-allowed disabled:opacity-50';

/** "Transfer Ticket" and "Collaborators", for those who may assign tickets. */
export function TicketTeam({ orgId, ticket, agents, onTransferred }: Props) {
  const [transferOpen, setTransferOpen] = useState(false);
  const [target, setTarget] = useState('');
  const [reason, setReason] = useState('');
  const [transferring, setTransferring] = useState(false);
  const [collaborators, setCollaborators] = useState<Collaborator[]>([]);
  const [adding, setAdding] = useState(false);

  const loadCollaborators = useCallback(() => {
    helpdeskApi
      .listCollaborators(orgId, ticket.id)
      .then(setCollaborators)
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load collaborators:', error);
      });
  }, [orgId, ticket.id]);
  useEffect(loadCollaborators, [loadCollaborators]);

  const transfer = async () => {
    setTransferring(true);
    try {
      const updated = await helpdeskApi.transferTicket(orgId, ticket.id, target, reason.trim());
      setTransferOpen(false);
      setTarget('');
      setReason('');
      onTransferred(updated);
    } catch (error) {
      console.error('[Helpdesk] Failed to transfer ticket:', error);
    } finally {
      setTransferring(false);
    }
  };

  const addCollaborator = async (userId: string) => {
    if (userId === '') return;
    setAdding(false);
    try {
      await helpdeskApi.addCollaborator(orgId, ticket.id, userId);
      loadCollaborators();
    } catch (error) {
      console.error('[Helpdesk] Failed to add collaborator:', error);
    }
  };

  const remove = async (entry: Collaborator) => {
    try {
      await helpdeskApi.removeCollaborator(orgId, ticket.id, entry.id);
      loadCollaborators();
    } catch (error) {
      console.error('[Helpdesk] Failed to remove collaborator:', error);
    }
  };

  const transferCandidates = agents.filter((agent) => agent.user_id !== ticket.assignee_id);
  const collaboratorCandidates = agents.filter(
    (agent) =>
      agent.user_id !== ticket.assignee_id &&
      !collaborators.some((entry) => entry.user_id === agent.user_id),
  );

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col gap-2">
        <button
          type="button"
          className={buttonClass}
          onClick={() => {
            setTransferOpen((open) => !open);
          }}
        >
          Transfer Ticket
        </button>
        {transferOpen && (
          <div className="flex flex-col gap-2 rounded-md border p-2">
            <SearchableDropdown
              value={target}
              onChange={setTarget}
              onSearch={searchAmong(transferCandidates)}
              placeholder="Search agent..."
              emptyLabel="Select agent"
              aria-label="Transfer to"
            />
            <textarea
              className="rounded-md border px-2 py-1 text-sm"
              placeholder="Reason for transfer..."
              value={reason}
              onChange={(event) => {
                setReason(event.target.value);
              }}
            />
            <button
              type="button"
              className={buttonClass}
              disabled={target === '' || transferring}
              onClick={() => void transfer()}
            >
              {transferring ? 'Transferring...' : 'Confirm Transfer'}
            </button>
          </div>
        )}
      </div>
      <div className="flex flex-col gap-2">
        <div className="flex items-center justify-between">
          <h4 className="text-xs font-semibold uppercase text-muted-foreground">Collaborators</h4>
          <button
            type="button"
            className="text-sm text-primary"
            onClick={() => {
              setAdding((open) => !open);
            }}
          >
            + Add
          </button>
        </div>
        {adding && (
          <SearchableDropdown
            value=""
            onChange={(userId) => void addCollaborator(userId)}
            onSearch={searchAmong(collaboratorCandidates)}
            placeholder="Search agent..."
            emptyLabel="Select agent"
            aria-label="Add collaborator"
          />
        )}
        {collaborators.length === 0 ? (
          <p className="text-sm text-muted-foreground">No collaborators</p>
        ) : (
          <ul className="flex flex-col gap-1 text-sm">
            {collaborators.map((entry) => (
              <li key={entry.id} className="flex items-center gap-1">
                <span>{entry.user_name || entry.user_id.slice(0, 8)}</span>
                <span className="text-muted-foreground">{`(${entry.role})`}</span>
                <button
                  type="button"
                  className="ml-auto rounded p-0.5 hover:bg-muted"
                  aria-label={`Remove ${entry.user_name || entry.user_id}`}
                  onClick={() => void remove(entry)}
                >
                  <X className="h-3 w-3" aria-hidden />
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}
