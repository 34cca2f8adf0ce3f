import { useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { DataTable } from '../shared/formParts';
import { failureText, fieldClass, secondaryButton } from '../shared/formStyles';
import { pageCount } from '../shared/paging';
import { SelectDropdown, type SelectOption } from '../shared/SelectDropdown';
import type { PagedList } from './usePagedList';

// Pieces the module's lists share: the filter bar's search box, filters and add button, the table with
// its empty line and pager, and a delete confirmation.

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

/** The search box of a filter bar. */
export function SearchBox({
  label,
  placeholder,
  value,
  onChange,
}: {
  label: string;
  placeholder: string;
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <input
      className={`${fieldClass} max-w-xs`}
      placeholder={placeholder}
      aria-label={label}
      value={value}
      onChange={(event) => {
        onChange(event.target.value);
      }}
    />
  );
}

/** A filter of a list: `all` ("All Types", no filter) and then the choices. */
export function FilterSelect({
  label,
  all,
  value,
  options,
  onChange,
}: {
  label: string;
  all: string;
  value: string;
  options: readonly SelectOption[];
  onChange: (value: string) => void;
}) {
  return (
    <SelectDropdown
      aria-label={label}
      value={value}
      placeholder={all}
      options={[{ value: '', label: all }, ...options]}
      onChange={onChange}
    />
  );
}

/**
 * A list's table with its rows as children. For a list loaded a page at a time (`list`), the
 * load failure shows above it, the pager below it, and the empty line waits while a page loads.
 */
export function ListTable({
  headings,
  empty,
  list,
  pagerText,
  children,
}: {
  headings: readonly string[];
  /** The line shown in place of rows, or null when there are rows (or they are still coming). */
  empty: string | null;
  list?: Pick<PagedList<unknown>, 'page' | 'total' | 'setPage' | 'loading' | 'error'>;
  pagerText?: (page: number, pages: number, total: number) => string;
  children: ReactNode;
}) {
  return (
    <>
      {list !== undefined && list.error !== null && (
        <p className="text-sm text-destructive">{list.error}</p>
      )}
      <DataTable headings={headings}>
        {empty !== null && list?.loading !== true && (
          <EmptyRow columns={headings.length} text={empty} />
        )}
        {children}
      </DataTable>
      {list !== undefined && (
        <Pager page={list.page} total={list.total} onPage={list.setPage} text={pagerText} />
      )}
    </>
  );
}
