import { useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { failureText, secondaryButton } from '../shared/formStyles';
import { pageCount } from '../shared/paging';

// Pieces the module's lists share: the pager line, a delete confirmation and empty rows.

/** "Page 2 of 5 (93 total)" with Prev and Next. */
export function Pager({
  page,
  total,
  onPage,
  text,
}: {
  page: number;
  total: number;
  onPage: (page: number) => void;
  /** A different wording of the position (faults: "12 faults", "1 / 3"). */
  text?: (page: number, pages: number, total: number) => string;
}) {
  const pages = pageCount(total) ?? 1;
  return (
    <nav aria-label="Pages" className="flex items-center justify-between gap-3 text-sm">
      <span className="text-muted-foreground">
        {text
          ? text(page, pages, total)
          : `Page ${String(page)} of ${String(pages)} (${String(total)} total)`}
      </span>
      <div className="flex gap-2">
        <button
          type="button"
          className={secondaryButton}
          disabled={page <= 1}
          onClick={() => {
            onPage(page - 1);
          }}
        >
          Prev
        </button>
        <button
          type="button"
          className={secondaryButton}
          disabled={page >= pages}
          onClick={() => {
            onPage(page + 1);
          }}
        >
          Next
        </button>
      </div>
    </nav>
  );
}

/** Asks before a delete; shows the service's refusal when it comes. */
export function ConfirmDelete({
  title,
  message,
  onConfirm,
  onClose,
}: {
  title: string;
  message: ReactNode;
  onConfirm: () => Promise<void>;
  onClose: () => void;
}) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  return (
    <DialogFrame title={title} onClose={onClose}>
      <p className="text-sm">{message}</p>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <button type="button" className="rounded-md border px-3 py-2 text-sm" onClick={onClose}>
          Cancel
        </button>
        <button
          type="button"
          disabled={busy}
          className="rounded-md bg-destructive px-3 py-2 text-sm text-white disabled:opacity-50"
          onClick={() => {
            setBusy(true);
            onConfirm().then(onClose, (failure: unknown) => {
              setError(failureText(failure, 'Failed to delete'));
              setBusy(false);
            });
          }}
        >
          {busy ? 'Deleting...' : 'Delete'}
        </button>
      </div>
    </DialogFrame>
  );
}

/** A row of filters above a list. */
export function FilterBar({ children }: { children: ReactNode }) {
  return <div className="flex flex-wrap items-center gap-2">{children}</div>;
}

/** The muted line a list shows when it has nothing. */
export function EmptyRow({ columns, text }: { columns: number; text: string }) {
  return (
    <tr>
      <td colSpan={columns} className="px-3 py-6 text-center text-sm text-muted-foreground">
        {text}
      </td>
    </tr>
  );
}
