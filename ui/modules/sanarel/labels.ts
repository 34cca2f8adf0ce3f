import type {
  Facility,
  FaultStatus,
  InstallationStatus,
  TrackingStatus,
  WarrantyStatus,
} from './types';

// How the module's statuses look, and how facilities read in pickers.

const GREEN = 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-300';
const RED = 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-300';
const BLUE = 'bg-blue-100 text-blue-800 dark:bg-blue-900/40 dark:text-blue-300';
const YELLOW = 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-300';
const GREY = 'bg-muted text-muted-foreground';

export const INSTALLATION_STATUS_LOOK: Record<InstallationStatus, string> = {
  OPERATIONAL: GREEN,
  BROKEN: RED,
  COMPLETE: BLUE,
  INCOMPLETE: YELLOW,
};

export const WARRANTY_LOOK: Record<WarrantyStatus, string> = {
  VALID: GREEN,
  EXPIRED: RED,
  VOID: GREY,
};

export const FAULT_LOOK: Record<FaultStatus, string> = {
  PENDING: YELLOW,
  IN_PROGRESS: BLUE,
  COMPLETED: GREEN,
  CANCELLED: GREY,
};

export const TRACKING_LOOK: Record<TrackingStatus, string> = {
  IN_PROGRESS: BLUE,
  RESOLVED: GREEN,
  NOT_RESOLVED: RED,
};

/** A status as words: underscores as spaces. */
export const statusWords = (status: string): string => status.replace(/_/g, ' ');

/** "Name [code] — type, district, region", as facility pickers show a facility. */
export function facilityLabel(facility: Facility): string {
  const code = facility.code ? ` [${facility.code}]` : '';
  const details = [facility.type_name, facility.district_name, facility.region_name]
    .filter((part): part is string => typeof part === 'string' && part !== '')
    .join(', ');
  return `${facility.name}${code}${details === '' ? '' : ` — ${details}`}`;
}

/** "count noun" with an "s" unless the count is one. */
export const counted = (count: number, noun: string): string =>
  `${String(count)} ${noun}${count === 1 ? '' : 's'}`;
