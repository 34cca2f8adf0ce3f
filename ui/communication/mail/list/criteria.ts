import { Archive, Clock, FileText, Inbox, Send, Star, Tag, type LucideIcon } from 'lucide-react';
import type { EmailThread, MailFilter, MailFolder } from '../types';

export const FOLDERS: { key: MailFolder; label: string; icon: LucideIcon }[] = [
  { key: 'inbox', label: 'Inbox', icon: Inbox },
  { key: 'starred', label: 'Starred', icon: Star },
  { key: 'snoozed', label: 'Snoozed', icon: Clock },
  { key: 'important', label: 'Important', icon: Tag },
  { key: 'sent', label: 'Sent', icon: Send },
  { key: 'drafts', label: 'Drafts', icon: FileText },
  { key: 'archived', label: 'Archived', icon: Archive },
];

export const FILTERS: MailFilter[] = ['all', 'unread', 'starred', 'assigned'];

/** How close to the list's end the next page is asked for. */
export const LOAD_MORE_DISTANCE_PX = 200;

/** The threads a filter shows of those loaded ("starred" and "assigned" narrow the list here). */
export function visibleThreads(threads: EmailThread[], filter: MailFilter): EmailThread[] {
  if (filter === 'starred') return threads.filter((thread) => thread.is_starred);
  if (filter === 'assigned') {
    return threads.filter(
      (thread) => typeof thread.assigned_to === 'string' && thread.assigned_to !== '',
    );
  }
  return threads;
}

export const STATUSES = [
  { key: 'open', label: 'Open' },
  { key: 'pending', label: 'Pending' },
  { key: 'resolved', label: 'Resolved' },
  { key: 'closed', label: 'Closed' },
] as const;
