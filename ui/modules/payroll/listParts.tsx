import { Plus } from 'lucide-react';
import type { ReactNode } from 'react';
import { cellClass, primaryButton } from '../shared/formStyles';

// Pieces the payroll lists share: the add button, the loading and empty lines, an employee cell.

/** The primary button that opens a list's "new" form. */
export function AddButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className={primaryButton} onClick={onClick}>
      <Plus className="h-4 w-4" aria-hidden />
      {label}
    </button>
  );
}

/** `loading` until the list arrives, `empty` when it has nothing, else the list itself. */
export function ListState<T>({
  items,
  loading,
  empty,
  children,
}: {
  items: readonly T[] | null;
  loading: string;
  empty: string;
  children: (items: readonly T[]) => ReactNode;
}) {
  if (items === null) return <p className="text-sm text-muted-foreground">{loading}</p>;
  if (items.length === 0) {
    return <p className="p-6 text-center text-sm text-muted-foreground">{empty}</p>;
  }
  return children(items);
}

/** A table cell with the employee's name (else id) and the id beneath it. */
export function EmployeeCell({ name, id }: { name: string | null | undefined; id: string }) {
  return (
    <td className={cellClass}>
      <div className="font-medium">{name ?? id}</div>
      <div className="text-xs text-muted-foreground">{id}</div>
    </td>
  );
}
