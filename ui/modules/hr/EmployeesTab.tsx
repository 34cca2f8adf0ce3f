import { Plus, Search } from 'lucide-react';
import { useEffect, useState } from 'react';
import { EditDeleteButtons, RowActions } from '../shared/RowActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { DataTable } from '../shared/formParts';
import { cellClass, failureText, primaryButton, smallButton } from '../shared/formStyles';
import { hrApi } from './api';
import { EmployeeForm } from './EmployeeForm';
import { fullName, optionLabel, refreshRegister, type Hr } from './hrStore';
import { EMPLOYMENT_STATUSES, type Employee } from './types';

interface Props {
  orgId: string;
  hr: Hr;
}

const STATUS_OPTIONS = [
  { value: '', label: 'All Statuses' },
  ...EMPLOYMENT_STATUSES.map((value) => ({ value, label: optionLabel(value) })),
];

/** The register: filters, the list, and adding, editing and deleting employees. */
export function EmployeesTab({ orgId, hr }: Props) {
  const [search, setSearch] = useState('');
  const [department, setDepartment] = useState('');
  const [status, setStatus] = useState('');
  const [filtered, setFiltered] = useState<Employee[] | null>(null);
  const [editing, setEditing] = useState<Employee | 'new' | null>(null);
  const filtering = search.trim() !== '' || department !== '' || status !== '';

  useEffect(() => {
    if (!filtering) return;
    let alive = true;
    hrApi
      .listEmployees(orgId, { search: search.trim(), department_id: department, status })
      .then((list) => {
        if (alive) setFiltered(list);
      })
      .catch((error: unknown) => {
        console.error('[HR] Failed to filter employees:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId, search, department, status, filtering, hr.employees]);

  const rows = filtering ? (filtered ?? []) : hr.employees;
  const canWrite = hr.can('hr.employees.write');
  const remove = (employee: Employee) => {
    hrApi
      .deleteEmployee(orgId, employee.id)
      .then(() => refreshRegister(orgId))
      .catch((error: unknown) => {
        window.alert(failureText(error, 'Failed to delete employee'));
      });
  };
  const clear = () => {
    setSearch('');
    setDepartment('');
    setStatus('');
  };

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <label className="flex flex-1 items-center gap-2 rounded-md border px-2 py-1.5">
          <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            className="flex-1 bg-transparent text-sm outline-none"
            placeholder="Search by name, number, email..."
            aria-label="Search employees"
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
          />
        </label>
        <SelectDropdown
          value={department}
          onChange={setDepartment}
          options={[
            { value: '', label: 'All Departments' },
            ...hr.departments.map((one) => ({ value: one.id, label: one.name })),
          ]}
          aria-label="Department filter"
          className="w-48"
        />
        <SelectDropdown
          value={status}
          onChange={setStatus}
          options={STATUS_OPTIONS}
          aria-label="Status filter"
          className="w-40"
        />
        {canWrite && (
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setEditing('new');
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            Add Employee
          </button>
        )}
      </div>
      <p className="text-sm text-muted-foreground">
        {`${String(rows.length)} employee${rows.length === 1 ? '' : 's'}`}
      </p>
      {rows.length === 0 ? (
        <div className="flex flex-col items-center gap-2 p-6 text-sm text-muted-foreground">
          <p>No employees found</p>
          {filtering && (
            <button type="button" className={smallButton} onClick={clear}>
              Clear filters
            </button>
          )}
        </div>
      ) : (
        <DataTable
          headings={[
            'Emp. No.',
            'Name',
            'Department',
            'Position',
            'Status',
            'Contact',
            ...(canWrite ? ['Actions'] : []),
          ]}
        >
          {rows.map((employee) => (
            <tr key={employee.id} className="border-t">
              <td className={cellClass}>{employee.employee_number}</td>
              <td className={`${cellClass} font-medium`}>{fullName(employee)}</td>
              <td className={cellClass}>{employee.department_name ?? '—'}</td>
              <td className={cellClass}>{employee.position_title ?? '—'}</td>
              <td className={cellClass}>{optionLabel(employee.employment_status)}</td>
              <td className={cellClass}>
                <div>{employee.email ?? ''}</div>
                <div className="text-xs text-muted-foreground">{employee.phone ?? ''}</div>
              </td>
              {canWrite && (
                <RowActions>
                  <EditDeleteButtons
                    onEdit={() => {
                      setEditing(employee);
                    }}
                    onDelete={() => {
                      remove(employee);
                    }}
                  />
                </RowActions>
              )}
            </tr>
          ))}
        </DataTable>
      )}
      {editing !== null && (
        <EmployeeForm
          orgId={orgId}
          employee={editing === 'new' ? null : editing}
          departments={hr.departments}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            void refreshRegister(orgId);
          }}
        />
      )}
    </div>
  );
}
