import { Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { api as windowApi } from '../../../core/api/client';
import type { UserRecord } from '../../../core/api/types';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { helpdeskApi } from '../api';
import type { Agent } from '../types';
import { buttonClass, inputClass, settingsAction } from './settingsAction';

const ROLE_OPTIONS = [
  { value: 'agent', label: 'Agent' },
  { value: 'lead', label: 'Lead' },
  { value: 'manager', label: 'Manager' },
];

const ROLE_MARK: Record<string, string> = {
  manager: 'bg-yellow-100 text-yellow-800',
  lead: 'bg-blue-100 text-blue-800',
};

interface Props {
  orgId: string;
  agents: Agent[];
  onChanged: () => void;
}

function AddAgent({ orgId, agents, onChanged }: Props) {
  const [text, setText] = useState('');
  const [found, setFound] = useState<UserRecord[]>([]);
  const [busy, setBusy] = useState(false);
  const typed = text.trim();

  useEffect(() => {
    if (typed.length < 2) return;
    let alive = true;
    windowApi
      .searchUsers(typed)
      .then((users) => {
        if (alive) setFound(users);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] User search failed:', error);
      });
    return () => {
      alive = false;
    };
  }, [typed]);

  const shown =
    typed.length < 2
      ? []
      : found.filter((user) => !agents.some((agent) => agent.user_id === user.id)).slice(0, 5);
  return (
    <div className="flex flex-col gap-2 rounded-md border p-2">
      <input
        className={inputClass}
        placeholder="Search org members by username..."
        value={text}
        onChange={(event) => {
          setText(event.target.value);
        }}
      />
      {shown.map((user) => (
        <div key={user.id} className="flex items-center gap-2 text-sm">
          <span className="font-medium">{user.display_name}</span>
          <span className="text-muted-foreground">{`@${user.username}`}</span>
          <button
            type="button"
            className={`${buttonClass} ml-auto`}
            disabled={busy}
            onClick={() => {
              setBusy(true);
              void settingsAction(
                'add an agent',
                () => helpdeskApi.createHelpdeskAgent(orgId, user.id),
                () => {
                  setBusy(false);
                  onChanged();
                },
              );
            }}
          >
            Add as Agent
          </button>
        </div>
      ))}
    </div>
  );
}

function AgentRow({
  orgId,
  agent,
  onChanged,
}: {
  orgId: string;
  agent: Agent;
  onChanged: () => void;
}) {
  const [busy, setBusy] = useState(false);
  const run = (what: string, action: () => Promise<unknown>) => {
    setBusy(true);
    void settingsAction(what, action, () => {
      setBusy(false);
      onChanged();
    });
  };
  const name = agent.display_name || agent.username;
  return (
    <li className="flex flex-wrap items-center gap-2 rounded-md border p-2 text-sm">
      <span className="flex h-8 w-8 items-center justify-center rounded-full bg-muted font-medium">
        {name.charAt(0).toUpperCase()}
      </span>
      <div className="flex flex-1 flex-col">
        <span className="flex items-center gap-1 font-medium">
          {name}
          {agent.role in ROLE_MARK && (
            <span className={`rounded px-1.5 text-xs ${ROLE_MARK[agent.role] ?? ''}`}>
              {agent.role}
            </span>
          )}
          {!agent.is_active && <span className="text-xs text-muted-foreground">Inactive</span>}
        </span>
        <span className="text-xs text-muted-foreground">
          {`@${agent.username} · ${String(agent.active_ticket_count)}/${String(agent.max_tickets)} tickets`}
          {agent.specialties &&
            agent.specialties.length > 0 &&
            ` · ${agent.specialties.join(', ')}`}
        </span>
      </div>
      <SelectDropdown
        value={agent.role}
        onChange={(role) => {
          run('change the role', () => helpdeskApi.updateHelpdeskAgent(orgId, agent.id, { role }));
        }}
        options={ROLE_OPTIONS}
        className="w-28"
      />
      <button
        type="button"
        className={buttonClass}
        disabled={busy}
        onClick={() => {
          run('change the agent', () =>
            helpdeskApi.updateHelpdeskAgent(orgId, agent.id, { is_active: !agent.is_active }),
          );
        }}
      >
        {agent.is_active ? 'Deactivate' : 'Activate'}
      </button>
      <button
        type="button"
        className={buttonClass}
        disabled={busy}
        aria-label={`Remove ${name}`}
        onClick={() => {
          run('remove the agent', () => helpdeskApi.deleteHelpdeskAgent(orgId, agent.id));
        }}
      >
        <Trash2 className="h-4 w-4" aria-hidden />
      </button>
    </li>
  );
}

export function AgentsSettings(props: Props) {
  const [adding, setAdding] = useState(false);
  const { agents } = props;
  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">
          Manage support agents who handle tickets in your organization
        </p>
        <button
          type="button"
          className={buttonClass}
          onClick={() => {
            setAdding((open) => !open);
          }}
        >
          Add Agent
        </button>
      </div>
      {adding && <AddAgent {...props} />}
      <h3 className="font-semibold">
        {`${String(agents.length)} Agent${agents.length === 1 ? '' : 's'}`}
      </h3>
      {agents.length === 0 ? (
        <div className="text-sm text-muted-foreground">
          <p>No IT personnel configured yet</p>
          <p>Add org members as support agents above</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {agents.map((agent) => (
            <AgentRow
              key={agent.id}
              orgId={props.orgId}
              agent={agent}
              onChanged={props.onChanged}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
