import { Plus } from 'lucide-react';
import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { EditDeleteButtons, RowActions } from '../shared/RowActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { TextArea } from '../shared/formControls';
import { DataTable, Field, FieldGroup, TextInput } from '../shared/formParts';
import { cellClass, failureText, primaryButton, smallButton } from '../shared/formStyles';
import { hrApi } from './api';
import { fullName, refreshRegister, type Hr } from './hrStore';
import type { Department, Employee } from './types';

interface Props {
  orgId: string;
  hr: Hr;
}

const employeeLabel = (employee: Employee): string =>
  employee.employee_number
    ? `${fullName(employee)} (${employee.employee_number})`
    : fullName(employee);

/** Departments with their heads and head counts. */
export function DepartmentsTab({ orgId, hr }: Props) {
  const [editing, setEditing] = useState<Department | 'new' | null>(null);
  const canWrite = hr.can('hr.departments.write');
  const count = hr.departments.length;
  const headName = (id: string | null) => {
    const head = hr.employees.find((one) => one.id === id);
    return head === undefined ? '—' : fullName(head);
  };
  const remove = (department: Department) => {
    if (!window.confirm('Delete this department?')) return;
    hrApi
      .deleteDepartment(orgId, department.id)
      .then(() => refreshRegister(orgId))
      .catch((error: unknown) => {
        window.alert(failureText(error, 'Failed to delete department'));
      });
  };
  const add = () => {
    setEditing('new');
  };

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">{`${String(count)} department${count === 1 ? '' : 's'}`}</p>
        {canWrite && (
          <button type="button" className={primaryButton} onClick={add}>
            <Plus className="h-4 w-4" aria-hidden />
            Add Department
          </button>
        )}
      </div>
      {count === 0 ? (
        <div className="flex flex-col items-center gap-2 p-6 text-sm text-muted-foreground">
          <p>No departments yet</p>
          {canWrite && (
            <button type="button" className={smallButton} onClick={add}>
              Add the first department
            </button>
          )}
        </div>
      ) : (
        <DataTable
          headings={['Name', 'Code', 'Employees', 'Head', ...(canWrite ? ['Actions'] : [])]}
        >
          {hr.departments.map((department) => (
            <tr key={department.id} className="border-t">
              <td className={cellClass}>
                <div className="font-medium">{department.name}</div>
                {department.description !== null && (
                  <div className="text-xs text-muted-foreground">{department.description}</div>
                )}
              </td>
              <td className={cellClass}>{department.code ?? '—'}</td>
              <td className={cellClass}>{department.employee_count}</td>
              <td className={cellClass}>{headName(department.head_employee_id)}</td>
              {canWrite && (
                <RowActions>
                  <EditDeleteButtons
                    onEdit={() => {
                      setEditing(department);
                    }}
                    onDelete={() => {
                      remove(department);
                    }}
                  />
                </RowActions>
              )}
            </tr>
          ))}
        </DataTable>
      )}
      {editing !== null && (
        <DepartmentForm
          orgId={orgId}
          department={editing === 'new' ? null : editing}
          employees={hr.employees}
          onClose={() => {
            setEditing(null);
          }}
        />
      )}
    </div>
  );
}

interface FormProps {
  orgId: string;
  department: Department | null;
  employees: Employee[];
  onClose: () => void;
}

function DepartmentForm({ orgId, department, employees, onClose }: FormProps) {
  const [name, setName] = useState(department?.name ?? '');
  const [code, setCode] = useState(department?.code ?? '');
  const [head, setHead] = useState(department?.head_employee_id ?? '');
  const [description, setDescription] = useState(department?.description ?? '');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const value = (text: string) => (text.trim() === '' ? null : text.trim());

  const save = async () => {
    setBusy(true);
    setFailure(null);
    const input = {
      name: name.trim(),
      code: value(code),
      head_employee_id: value(head),
      description: value(description),
    };
    try {
      if (department === null) await hrApi.createDepartment(orgId, input);
      else await hrApi.updateDepartment(orgId, department.id, input);
      await refreshRegister(orgId);
      onClose();
    } catch (error) {
      setFailure(failureText(error, 'Failed to save department'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame
      title={department === null ? 'Add Department' : 'Edit Department'}
      onClose={onClose}
    >
      <Field label="Name">
        <TextInput value={name} placeholder="e.g. Engineering" onChange={setName} />
      </Field>
      <Field label="Code">
        <TextInput value={code} placeholder="e.g. ENG" onChange={setCode} />
      </Field>
      <FieldGroup label="Department Head">
        <SelectDropdown
          value={head}
          onChange={setHead}
          options={[
            { value: '', label: '— None —' },
            ...employees.map((one) => ({ value: one.id, label: employeeLabel(one) })),
          ]}
          aria-label="Department Head"
        />
      </FieldGroup>
      <Field label="Description">
        <TextArea value={description} onChange={setDescription} />
      </Field>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel={department === null ? 'Add Department' : 'Save Changes'}
        confirmDisabled={busy || name.trim() === ''}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
