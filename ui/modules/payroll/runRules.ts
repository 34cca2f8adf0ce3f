import type { PayrollRun } from './types';

/**
 * Completed runs whose period ends in the given year (the caption says "Completed this year"; a
 * run of last December paid in January still counts for the year it pays).
 */
export function completedInYear(runs: readonly PayrollRun[], year: number): number {
  const prefix = `${String(year)}-`;
  return runs.filter((run) => run.status === 'completed' && run.period_end.startsWith(prefix))
    .length;
}

export const canApprove = (run: PayrollRun): boolean =>
  run.status === 'draft' || run.status === 'processing';

export const canCancel = (run: PayrollRun): boolean =>
  run.status !== 'cancelled' && run.status !== 'completed';

export const RUN_STATUS_LOOK: Record<string, string> = {
  draft: 'bg-blue-100 text-blue-800 dark:bg-blue-950 dark:text-blue-200',
  processing: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-950 dark:text-yellow-200',
  completed: 'bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-200',
  cancelled: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
};

export const period = (run: Pick<PayrollRun, 'period_start' | 'period_end'>): string =>
  `${run.period_start} — ${run.period_end}`;
