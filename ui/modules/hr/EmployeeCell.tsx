import { cellClass } from '../shared/formStyles';
import { fullName } from './hrStore';

/** A table cell naming an employee, with their employee number beneath. */
export function EmployeeCell({
  person,
}: {
  person: { first_name: string; last_name: string; employee_number: string };
}) {
  return (
    <td className={cellClass}>
      <div className="font-medium">{fullName(person)}</div>
      <div className="text-xs text-muted-foreground">{person.employee_number}</div>
    </td>
  );
}
