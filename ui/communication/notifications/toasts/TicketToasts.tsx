import { ArrowRight, Clock, Ticket } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { navigate } from '../../../core/workspace/navigation';
import type { TicketPriority, TicketToast as TicketToastData } from '../ticketEvents';
import { toastFeed } from '../toastFeed';
import { ToastCard, ToastPortal } from './ToastCard';

export const TICKET_TOAST_MS = 15_000;

const PRIORITY_CHIP: Record<TicketPriority, string> = {
  low: 'bg-slate-500/15 text-slate-600 dark:text-slate-300',
  medium: 'bg-sky-500/15 text-sky-700 dark:text-sky-300',
  high: 'bg-amber-500/15 text-amber-700 dark:text-amber-300',
  critical: 'bg-red-500/15 text-red-700 dark:text-red-300',
};

const PRIORITY_BAR: Record<TicketPriority, string> = {
  low: 'bg-slate-400',
  medium: 'bg-sky-500',
  high: 'bg-amber-500',
  critical: 'bg-red-500',
};

function TicketToast({ toast, onClose }: { toast: TicketToastData; onClose: () => void }) {
  return (
    <ToastCard
      label={toast.heading}
      lifetimeMs={TICKET_TOAST_MS}
      onClose={onClose}
      barClass={PRIORITY_BAR[toast.priority]}
    >
      <div className="flex gap-3">
        <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-primary/10 text-primary">
          <Ticket aria-hidden="true" className="h-[18px] w-[18px]" />
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <p className="text-xs font-semibold uppercase tracking-wide text-primary">
            {toast.heading}
          </p>
          <p className="text-sm font-semibold">{toast.line}</p>
          {toast.description === null ? null : (
            <p className="line-clamp-2 text-sm text-muted-foreground">{toast.description}</p>
          )}
          <div className="flex flex-wrap items-center gap-1.5 text-xs">
            <span
              className={`rounded-full px-2 py-0.5 font-medium capitalize ${PRIORITY_CHIP[toast.priority]}`}
            >
              {toast.priority}
            </span>
            {toast.reporter === null ? null : (
              <span className="text-muted-foreground">Reporter: {toast.reporter}</span>
            )}
            {toast.category === null ? null : (
              <span className="rounded-full bg-muted px-2 py-0.5 text-muted-foreground">
                {toast.category}
              </span>
            )}
          </div>
          {toast.sla === null ? null : (
            <div className="mt-1 flex flex-col gap-0.5 rounded-md bg-muted/60 px-2 py-1.5 text-xs">
              <span className="flex items-center gap-1 font-medium">
                <Clock aria-hidden="true" className="h-3 w-3" />
                SLA: {toast.sla.policy}
              </span>
              {toast.sla.response === null ? null : (
                <span className="text-muted-foreground">Response: {toast.sla.response}</span>
              )}
              {toast.sla.resolve === null ? null : (
                <span className="text-muted-foreground">Resolve: {toast.sla.resolve}</span>
              )}
            </div>
          )}
          {toast.ticketId === null ? null : (
            <button
              type="button"
              onClick={() => {
                onClose();
                navigate('helpdesk', { ticketId: toast.ticketId });
              }}
              className="mt-1 inline-flex w-fit items-center gap-1 rounded-md border px-2.5 py-1 text-xs font-medium hover:bg-muted"
            >
              View Ticket
              <ArrowRight aria-hidden="true" className="h-3.5 w-3.5" />
            </button>
          )}
        </div>
      </div>
    </ToastCard>
  );
}

/** Ticket events of the helpdesk, stacked at the top right until they go. */
export function TicketToasts() {
  const shown = useStoreValue(toastFeed, (state) => state.tickets);
  if (shown.length === 0) return null;
  return (
    <ToastPortal>
      {shown.map(({ key, item }) => (
        <TicketToast
          key={key}
          toast={item}
          onClose={() => {
            toastFeed.getState().closeTicket(key);
          }}
        />
      ))}
    </ToastPortal>
  );
}
