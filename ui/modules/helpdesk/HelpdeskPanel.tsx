import { Plus, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { useModuleContext, useNavParams, type ModuleContext } from '../shared/moduleContext';
import { helpdeskApi } from './api';
import { ConfirmResolutionDialog } from './ConfirmResolutionDialog';
import { HelpdeskDashboard } from './HelpdeskDashboard';
import { HelpdeskSettings } from './settings/HelpdeskSettings';
import { NewTicketDialog } from './NewTicketDialog';
import { TicketDetail } from './TicketDetail';
import { TicketList } from './TicketList';
import type { Ticket } from './types';
import { useActiveAgents, useHelpdeskPermissions, useTicketList } from './useHelpdeskData';

type Tab = 'tickets' | 'dashboard' | 'settings';
const TAB_KEY = 'helpdesk_active_tab';

const savedTab = (): Tab => {
  const saved = sessionStorage.getItem(TAB_KEY);
  return saved === 'dashboard' || saved === 'settings' ? saved : 'tickets';
};

/** The IT helpdesk: tickets, their detail, the dashboard and the settings. */
export function HelpdeskPanel() {
  const { org, ...rest } = useModuleContext();
  if (org === null) {
    return (
      <div className="flex h-full items-center justify-center p-10 text-sm text-muted-foreground">
        Select an organization to access IT Helpdesk.
      </div>
    );
  }
  return <HelpdeskScreen key={org.id} context={{ org, ...rest }} />;
}

function HelpdeskScreen({ context }: { context: ModuleContext }) {
  const { org, userId, isAdmin } = context;
  const permissions = useHelpdeskPermissions(org.id, userId, isAdmin);
  const agents = useActiveAgents(org.id);
  const list = useTicketList(org.id);
  const [tab, setTabState] = useState<Tab>(savedTab);
  const [shown, setShown] = useState<Ticket | null>(null);
  const [confirming, setConfirming] = useState<Ticket | null>(null);
  const [creating, setCreating] = useState(false);

  const setTab = (next: Tab) => {
    sessionStorage.setItem(TAB_KEY, next);
    setTabState(next);
  };

  useNavParams((params) => {
    const { ticketId, action } = params;
    if (typeof ticketId !== 'string' || ticketId === '') return;
    helpdeskApi
      .getTicket(org.id, ticketId)
      .then((ticket) => {
        setTab('tickets');
        setShown(ticket);
        if (action === 'confirm_resolution') setConfirming(ticket);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to open ticket:', error);
      });
  });

  const open = (row: Ticket) => {
    setShown(row);
    helpdeskApi
      .getTicket(org.id, row.id)
      .then((fresh) => {
        setShown((current) => (current?.id === row.id ? fresh : current));
        if (fresh.status !== row.status) list.reload();
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to refresh ticket:', error);
      });
  };

  const changed = (ticket: Ticket) => {
    setShown((current) => (current?.id === ticket.id ? { ...current, ...ticket } : current));
    list.replaceRow(ticket);
  };

  const tabs: { key: Tab; label: string }[] = [
    { key: 'tickets', label: 'Tickets' },
    ...(permissions.has('dashboard.view')
      ? [{ key: 'dashboard' as const, label: 'Dashboard' }]
      : []),
    ...(permissions.has('settings.manage')
      ? [{ key: 'settings' as const, label: 'Settings' }]
      : []),
  ];
  const activeTab = tabs.some((entry) => entry.key === tab) ? tab : 'tickets';

  const dialog = confirming && (
    <ConfirmResolutionDialog
      orgId={org.id}
      ticket={confirming}
      onDecided={changed}
      onClose={() => {
        setConfirming(null);
      }}
    />
  );

  if (shown !== null) {
    return (
      <TicketDetail
        orgId={org.id}
        userId={userId}
        ticket={shown}
        agents={agents}
        permissions={permissions}
        onBack={() => {
          setShown(null);
        }}
        onChanged={changed}
        onTransferred={(ticket) => {
          changed(ticket);
          list.reload();
        }}
      />
    );
  }

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <header className="flex flex-wrap items-center gap-3">
        <div className="flex-1">
          <h1 className="text-xl font-semibold">IT Helpdesk</h1>
          <p className="text-sm text-muted-foreground">{org.name}</p>
        </div>
        <button
          type="button"
          className="inline-flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm hover:bg-muted"
          onClick={list.reload}
        >
          <RefreshCw className="h-4 w-4" aria-hidden />
          Refresh
        </button>
        {permissions.has('tickets.create') && (
          <button
            type="button"
            className="inline-flex items-center gap-1 rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground"
            onClick={() => {
              setCreating(true);
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            New Ticket
          </button>
        )}
      </header>
      <TabBar tabs={tabs} active={activeTab} onSelect={setTab} label="Helpdesk" />
      {activeTab === 'tickets' && <TicketList list={list} onOpen={open} />}
      {activeTab === 'dashboard' && <HelpdeskDashboard orgId={org.id} />}
      {activeTab === 'settings' && <HelpdeskSettings orgId={org.id} />}
      {creating && (
        <NewTicketDialog
          orgId={org.id}
          onClose={() => {
            setCreating(false);
          }}
          onCreated={list.reload}
        />
      )}
      {dialog}
    </div>
  );
}
