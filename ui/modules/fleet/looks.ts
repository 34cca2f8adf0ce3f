import type { InsuranceStatus, MaintenanceStatus, MaintenanceType, VehicleStatus } from './types';

// The colours of the fleet's statuses and kinds, as chip classes and as text colours.

export const VEHICLE_LOOK: Record<VehicleStatus, { chip: string; text: string }> = {
  active: {
    chip: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
    text: 'text-green-600',
  },
  maintenance: {
    chip: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
    text: 'text-yellow-600',
  },
  decommissioned: {
    chip: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
    text: 'text-red-600',
  },
};

export const INSURANCE_LOOK: Record<InsuranceStatus, { chip: string; text: string }> = {
  active: {
    chip: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
    text: 'text-green-600',
  },
  expired: {
    chip: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
    text: 'text-red-600',
  },
  pending: {
    chip: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
    text: 'text-yellow-600',
  },
  unknown: { chip: 'bg-muted text-muted-foreground', text: 'text-muted-foreground' },
};

export const ASSIGNMENT_LOOK: Record<string, string> = {
  active: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  completed: 'bg-muted text-muted-foreground',
};

export const MAINTENANCE_TYPE_LOOK: Record<MaintenanceType, string> = {
  routine: 'bg-blue-100 text-blue-800 dark:bg-blue-900/40 dark:text-blue-200',
  repair: 'bg-orange-100 text-orange-800 dark:bg-orange-900/40 dark:text-orange-200',
  inspection: 'bg-purple-100 text-purple-800 dark:bg-purple-900/40 dark:text-purple-200',
  emergency: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
};

export const MAINTENANCE_STATUS_LOOK: Record<MaintenanceStatus, string> = {
  scheduled: 'bg-blue-100 text-blue-800 dark:bg-blue-900/40 dark:text-blue-200',
  in_progress: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
  completed: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  cancelled: 'bg-muted text-muted-foreground',
};

export const DRIVER_LOOK: Record<string, string> = {
  active: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  suspended: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
  inactive: 'bg-muted text-muted-foreground',
};

/** "In Progress" from "in_progress". */
export const titleCase = (value: string): string =>
  value
    .split('_')
    .filter(Boolean)
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');
