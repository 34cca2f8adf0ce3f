import type { MessageStatus, SenderIdStatus } from './types';

// Colours of the SMS module's status labels and package badges.

const GREEN = 'bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-200';
const RED = 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200';
const YELLOW = 'bg-yellow-100 text-yellow-800 dark:bg-yellow-950 dark:text-yellow-200';

/** Sent and delivered green, failed red, anything else yellow. */
export function messageStatusLook(status: MessageStatus): string {
  if (status === 'sent' || status === 'delivered') return GREEN;
  if (status === 'failed') return RED;
  return YELLOW;
}

export const SENDER_STATUS: Record<SenderIdStatus, { label: string; look: string }> = {
  pending: { label: 'Pending', look: YELLOW },
  approved: { label: 'Approved', look: GREEN },
  rejected: { label: 'Rejected', look: RED },
};

export const BATCH_STATUS_LOOK = {
  Completed: GREEN,
  Failed: RED,
  Partial: 'bg-orange-100 text-orange-800 dark:bg-orange-950 dark:text-orange-200',
  Pending: YELLOW,
} as const;

export interface PackageLook {
  emoji: string;
  badge: string;
}

const PACKAGE_LOOKS: Record<string, PackageLook> = {
  Starter: {
    emoji: '🌱',
    badge: 'bg-emerald-100 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200',
  },
  Basic: { emoji: '📨', badge: 'bg-blue-100 text-blue-800 dark:bg-blue-950 dark:text-blue-200' },
  Standard: {
    emoji: '📬',
    badge: 'bg-violet-100 text-violet-800 dark:bg-violet-950 dark:text-violet-200',
  },
  Premium: {
    emoji: '⭐',
    badge: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-200',
  },
  Enterprise: {
    emoji: '🏢',
    badge: 'bg-rose-100 text-rose-800 dark:bg-rose-950 dark:text-rose-200',
  },
};

/** A package's badge by its name; names without a look of their own look like "Starter". */
export function packageLook(name: string): PackageLook {
  return PACKAGE_LOOKS[name] ?? (PACKAGE_LOOKS.Starter as PackageLook);
}
