import { CircleAlert } from 'lucide-react';

/** A short red line with an icon, for what went wrong with the last attempt. */
export function InlineError({ text }: { text: string }) {
  return (
    <p
      role="alert"
      className="flex items-start gap-1.5 text-xs font-medium text-red-600 dark:text-red-400"
    >
      <CircleAlert aria-hidden="true" className="mt-px h-3.5 w-3.5 shrink-0" />
      <span className="min-w-0 break-words">{text}</span>
    </p>
  );
}
