export type NoticeTone = 'success' | 'error' | 'warning' | 'info';

const TONE: Record<NoticeTone, string> = {
  success:
    'border-green-300 bg-green-50 text-green-800 dark:border-green-900 dark:bg-green-950 dark:text-green-200',
  error:
    'border-red-300 bg-red-50 text-red-800 dark:border-red-900 dark:bg-red-950 dark:text-red-200',
  warning:
    'border-amber-300 bg-amber-50 text-amber-800 dark:border-amber-900 dark:bg-amber-950 dark:text-amber-200',
  info: 'border bg-muted text-foreground',
};

/** A boxed line of feedback under a form. */
export function Notice({ tone, children }: { tone: NoticeTone; children: string }) {
  return (
    <p
      role={tone === 'error' ? 'alert' : 'status'}
      className={`rounded-md border px-3 py-2 text-sm ${TONE[tone]}`}
    >
      {children}
    </p>
  );
}
