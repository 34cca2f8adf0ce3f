// The look of the HR and payroll forms, tables and buttons.

export const fieldClass =
  'w-full rounded-md border bg-background px-2 py-1.5 text-sm outline-none focus:ring-1 focus:ring-primary';
export const cellClass = 'px-3 py-2 text-left';
export const primaryButton =
  'inline-flex items-center gap-1 rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50';
export const secondaryButton =
  'inline-flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm hover:bg-muted disabled:opacity-50';
export const smallButton =
  'inline-flex items-center gap-1 rounded-md border px-2 py-0.5 text-xs hover:bg-muted disabled:opacity-50';

/** The message of a failure, else the fallback sentence. */
export const failureText = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;
