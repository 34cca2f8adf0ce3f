import { createStore } from '../../core/store/createStore';
import type { TicketToast } from './ticketEvents';
import type { FiredReminder } from './types';

export interface Queued<T> {
  key: string;
  item: T;
}

interface ToastFeedState {
  tickets: Queued<TicketToast>[];
  reminders: Queued<FiredReminder>[];
  showTicket: (toast: TicketToast) => void;
  showReminder: (reminder: FiredReminder) => void;
  closeTicket: (key: string) => void;
  closeReminder: (key: string) => void;
}

let counter = 0;
const nextKey = (): string => `toast-${String((counter += 1))}`;

/** The toasts on screen, newest last; the overlays render them. */
export const toastFeed = createStore<ToastFeedState>((set, get) => ({
  tickets: [],
  reminders: [],
  showTicket: (toast) => {
    set({ tickets: [...get().tickets, { key: nextKey(), item: toast }] });
  },
  showReminder: (reminder) => {
    if (get().reminders.some((held) => held.item.reminderId === reminder.reminderId)) return;
    set({ reminders: [...get().reminders, { key: nextKey(), item: reminder }] });
  },
  closeTicket: (key) => {
    set({ tickets: get().tickets.filter((held) => held.key !== key) });
  },
  closeReminder: (key) => {
    set({ reminders: get().reminders.filter((held) => held.key !== key) });
  },
}));
