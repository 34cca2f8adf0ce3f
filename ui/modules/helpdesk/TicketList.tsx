import { Search } from 'lucide-react';
import { PageControl } from '../shared/PageControl';
import { SelectDropdown } from '../shared/SelectDropdown';
import { PriorityBadge, StatusBadge } from './Badges';
import { priorityLabel, shortDate, statusLabel } from './format';
import { PRIORITIES, STATUSES, type Ticket } from './types';
import type { TicketList as ListState } from './useHelpdeskData';
import { PAGE_SIZE } from './useHelpdeskData';

const STATUS_OPTIONS = [
  { value: '', label: 'All Statuses' },
  ...STATUSES.map((value) => ({ value, label: statusLabel(value) })),
];
const PRIORITY_OPTIONS = [
  { value: '', label: 'All Priorities' },
  ...PRIORITIES.map((value) => ({ value, label: priorityLabel(value) })),
];

interface Props {
  list: ListState;
  onOpen: (ticket: Ticket) => void;
}

const cell = 'px-3 py-2 text-left';

/** The tickets tab: filters, one page of tickets and the page control. */
export function TicketList({ list, onOpen }: Props) {
  const { filters, setFilters, tickets, total } = list;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <SelectDropdown
          value={filters.status}
          onChange={(status) => {
            setFilters({ status });
          }}
          options={STATUS_OPTIONS}
          aria-label="Status filter"
          className="w-44"
        />
        <SelectDropdown
          value={filters.priority}
          onChange={(priority) => {
            setFilters({ priority });
          }}
          options={PRIORITY_OPTIONS}
          aria-label="Priority filter"
          className="w-44"
        />
        <label className="flex flex-1 items-center gap-2 rounded-md border px-2 py-1.5">
          <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            className="flex-1 bg-transparent text-sm outline-none"
            placeholder="Search tickets..."
            aria-label="Search tickets"
            value={filters.search}
            onChange={(event) => {
              setFilters({ search: event.target.value });
            }}
          />
        </label>
      </div>
      <p className="text-sm text-muted-foreground">
        {`${String(total)} ${total === 1 ? 'ticket' : 'tickets'}`}
      </p>
      <div className="min-h-0 flex-1 overflow-auto rounded-md border">
        {tickets.length === 0 ? (
          <p className="p-6 text-center text-sm text-muted-foreground">No tickets found.</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="bg-muted/50 text-xs text-muted-foreground">
              <tr>
                {['#', 'Title', 'Status', 'Priority', 'Assignee', 'Reporter', 'Created'].map(
                  (heading) => (
                    <th key={heading} className={cell}>
                      {heading}
                    </th>
                  ),
                )}
              </tr>
            </thead>
            <tbody>
              {tickets.map((ticket) => (
                <tr
                  key={ticket.id}
                  className="cursor-pointer border-t hover:bg-muted/40"
                  onClick={() => {
                    onOpen(ticket);
                  }}
                >
                  <td className={cell}>{`#${String(ticket.ticket_number)}`}</td>
                  <td className={`${cell} max-w-xs truncate font-medium`}>{ticket.title}</td>
                  <td className={cell}>
                    <StatusBadge status={ticket.status} />
                  </td>
                  <td className={cell}>
                    <PriorityBadge priority={ticket.priority} />
                  </td>
                  <td className={cell}>{ticket.assignee_name || 'Unassigned'}</td>
                  <td className={cell}>{ticket.reporter_name}</td>
                  <td className={cell}>{shortDate(ticket.created_at)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {total > PAGE_SIZE && (
        <PageControl page={list.page} pages={list.pages} onPageChange={list.setPage} />
      )}
    </div>
  );
}
