import { useCallback, useEffect, useRef, useState } from 'react';
import { api as windowApi } from '../../core/api/client';
import { pageCount } from '../shared/paging';
import { helpdeskApi } from './api';
import type { Agent, Ticket } from './types';

export const PAGE_SIZE = 20;

export const HELPDESK_PERMISSIONS = [
  'tickets.create',
  'tickets.assign',
  'tickets.view_all',
  'tickets.close',
  'dashboard.view',
  'settings.manage',
] as const;

/**
 * The helpdesk permissions the user holds: all of them for an organisation admin; otherwise
 * "tickets.create" plus the granted ones, once the member's permission list has arrived.
 */
export function useHelpdeskPermissions(
  orgId: string,
  userId: string | null,
  isAdmin: boolean,
): ReadonlySet<string> {
  const [granted, setGranted] = useState<ReadonlySet<string>>(new Set());
  useEffect(() => {
    if (isAdmin || userId === null) return;
    let alive = true;
    windowApi
      .listMemberPermissions(orgId, userId)
      .then((list) => {
        if (!alive) return;
        const keys = list.filter((entry) => entry.module === 'helpdesk').map((e) => e.permission);
        setGranted(new Set(['tickets.create', ...keys]));
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load permissions:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId, userId, isAdmin]);
  return isAdmin ? new Set(HELPDESK_PERMISSIONS) : granted;
}

/** The organisation's active agents, for names and pickers. */
export function useActiveAgents(orgId: string): Agent[] {
  const [agents, setAgents] = useState<Agent[]>([]);
  useEffect(() => {
    let alive = true;
    helpdeskApi
      .listActiveHelpdeskAgents(orgId)
      .then((list) => {
        if (alive) setAgents(list);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load agents:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId]);
  return agents;
}

export interface ListFilters {
  status: string;
  priority: string;
  search: string;
}

/** One page of the ticket list with its filters; a change of filter goes back to page 1. */
export function useTicketList(orgId: string) {
  const [filters, setFiltersState] = useState<ListFilters>({
    status: '',
    priority: '',
    search: '',
  });
  const [page, setPage] = useState(1);
  const [tickets, setTickets] = useState<Ticket[]>([]);
  const [total, setTotal] = useState(0);
  const request = useRef(0);

  const reload = useCallback(() => {
    const mine = ++request.current;
    helpdeskApi
      .listTickets(orgId, { ...filters, page, per_page: PAGE_SIZE })
      .then((answer) => {
        if (mine !== request.current) return;
        setTickets(answer.data);
        setTotal(answer.total);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load tickets:', error);
      });
  }, [orgId, filters, page]);

  useEffect(reload, [reload]);

  const setFilters = (change: Partial<ListFilters>) => {
    setFiltersState((current) => ({ ...current, ...change }));
    setPage(1);
  };

  const replaceRow = (ticket: Pick<Ticket, 'id'> & Partial<Ticket>) => {
    setTickets((rows) => rows.map((row) => (row.id === ticket.id ? { ...row, ...ticket } : row)));
  };

  return {
    filters,
    setFilters,
    page,
    setPage,
    pages: pageCount(total, PAGE_SIZE) ?? 1,
    tickets,
    total,
    reload,
    replaceRow,
  };
}

export type TicketList = ReturnType<typeof useTicketList>;
