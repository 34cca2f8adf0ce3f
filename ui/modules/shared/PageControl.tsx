import { ChevronLeft, ChevronRight } from 'lucide-react';

interface Props {
  /** The page shown, 1-based. */
  page: number;
  /** How many pages there are, when the service says. */
  pages?: number | null;
  /** Whether a later page exists; by default, when `page` is before `pages`. */
  hasNext?: boolean;
  onPageChange: (page: number) => void;
  /** Disables both buttons while a page loads. */
  busy?: boolean;
  className?: string;
}

const buttonClass =
  'inline-flex items-center gap-1 rounded-md border px-2.5 py-1.5 text-sm hover:bg-muted ' +
  'disabled:cursor-not-allowed disabled:opacity-50 disabled:hover:bg-transparent';

/** Previous and next buttons around "Page N of M" (or "Page N" while the count is unknown). */
export function PageControl({
  page,
  pages,
  hasNext,
  onPageChange,
  busy = false,
  className,
}: Props) {
  const known = pages !== undefined && pages !== null;
  const nextExists = hasNext ?? (known && page < pages);
  return (
    <nav
      aria-label="Pages"
      className={`flex items-center justify-between gap-3 text-sm ${className ?? ''}`}
    >
      <button
        type="button"
        className={buttonClass}
        disabled={busy || page <= 1}
        onClick={() => {
          onPageChange(page - 1);
        }}
      >
        <ChevronLeft className="h-4 w-4" aria-hidden />
        Previous
      </button>
      <span className="text-muted-foreground" aria-live="polite">
        {known ? `Page ${String(page)} of ${String(pages)}` : `Page ${String(page)}`}
      </span>
      <button
        type="button"
        className={buttonClass}
        disabled={busy || !nextExists}
        onClick={() => {
          onPageChange(page + 1);
        }}
      >
        Next
        <ChevronRight className="h-4 w-4" aria-hidden />
      </button>
    </nav>
  );
}
