import { cellClass } from '../shared/formStyles';

// The employee cell the payroll lists share.

/** A table cell with the employee's name (else id) and the id beneath it. */
export function EmployeeCell({ name, id }: { name: string | null | undefined; id: string }) {
  return (
    <td className={cellClass}>
      <div className="font-medium">{name ?? id}</div>
      <div className="text-xs text-muted-foreground">{id}</div>
    </td>
  );
}
