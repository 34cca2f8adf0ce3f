import { useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { Field, FieldGroup } from '../shared/formParts';
import { failureText, fieldClass } from '../shared/formStyles';
import { hrApi } from './api';
import { optionLabel } from './hrStore';
import {
  EMPLOYMENT_TYPES,
  GENDERS,
  type Department,
  type Employee,
  type EmployeeInput,
} from './types';

interface Props {
  orgId: string;
  employee: Employee | null;
  departments: Department[];
  onClose: () => void;
  onSaved: () => void;
}

type TextField =
  | 'employee_number'
  | 'first_name'
  | 'last_name'
  | 'email'
  | 'phone'
  | 'position_title'
  | 'tin_number'
  | 'nssf_number'
  | 'nhif_number';
type Draft = Record<
  TextField | 'gender' | 'hire_date' | 'department_id' | 'employment_type',
  string
>;

function draftOf(employee: Employee | null): Draft {
  const text = (value: string | null | undefined) => value ?? '';
  return {
    employee_number: text(employee?.employee_number),
    first_name: text(employee?.first_name),
    last_name: text(employee?.last_name),
    email: text(employee?.email),
    phone: text(employee?.phone),
    gender: text(employee?.gender),
    hire_date: text(employee?.hire_date),
    department_id: text(employee?.department_id),
    position_title: text(employee?.position_title),
    employment_type: employee?.employment_type ?? 'full_time',
    tin_number: text(employee?.tin_number),
    nssf_number: text(employee?.nssf_number),
    nhif_number: text(employee?.nhif_number),
  };
}

/** Every empty text is sent as null. */
function inputOf(draft: Draft): EmployeeInput {
  const value = (text: string) => (text.trim() === '' ? null : text.trim());
  return {
    employee_number: draft.employee_number.trim(),
    first_name: draft.first_name.trim(),
    last_name: draft.last_name.trim(),
    email: value(draft.email),
    phone: value(draft.phone),
    gender: value(draft.gender),
    hire_date: value(draft.hire_date),
    department_id: value(draft.department_id),
    position_title: value(draft.position_title),
    employment_type: draft.employment_type,
    tin_number: value(draft.tin_number),
    nssf_number: value(draft.nssf_number),
    nhif_number: value(draft.nhif_number),
  };
}

/** "Add Employee" or "Edit Employee". */
export function EmployeeForm({ orgId, employee, departments, onClose, onSaved }: Props) {
  const [draft, setDraft] = useState<Draft>(() => draftOf(employee));
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const set = (key: keyof Draft) => (value: string) => {
    setDraft((current) => ({ ...current, [key]: value }));
  };
  const text = (key: TextField, label: string, placeholder?: string) => (
    <Field label={label}>
      <input
        className={fieldClass}
        value={draft[key]}
        placeholder={placeholder}
        onChange={(event) => {
          set(key)(event.target.value);
        }}
      />
    </Field>
  );
  const complete =
    draft.employee_number.trim() !== '' &&
    draft.first_name.trim() !== '' &&
    draft.last_name.trim() !== '';

  const save = async () => {
    setBusy(true);
    setFailure(null);
    try {
      if (employee === null) await hrApi.createEmployee(orgId, inputOf(draft));
      else await hrApi.updateEmployee(orgId, employee.id, inputOf(draft));
      onSaved();
    } catch (error) {
      setFailure(failureText(error, 'Failed to save employee'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame title={employee === null ? 'Add Employee' : 'Edit Employee'} onClose={onClose}>
      <div className="flex max-h-[70vh] flex-col gap-4 overflow-auto pr-1">
        <section className="grid grid-cols-2 gap-2">
          <h3 className="col-span-2 text-sm font-semibold">Basic Information</h3>
          {text('employee_number', 'Employee No.')}
          {text('first_name', 'First Name')}
          {text('last_name', 'Last Name')}
          {text('email', 'Email')}
          {text('phone', 'Phone', '+255...')}
          <FieldGroup label="Gender">
            <SelectDropdown
              value={draft.gender}
              onChange={set('gender')}
              options={[
                { value: '', label: '— Select —' },
                ...GENDERS.map((value) => ({ value, label: optionLabel(value) })),
              ]}
              aria-label="Gender"
            />
          </FieldGroup>
          <FieldGroup label="Hire Date">
            <DatePicker value={draft.hire_date} onChange={set('hire_date')} />
          </FieldGroup>
        </section>
        <section className="grid grid-cols-2 gap-2">
          <h3 className="col-span-2 text-sm font-semibold">Position</h3>
          <FieldGroup label="Department">
            <SelectDropdown
              value={draft.department_id}
              onChange={set('department_id')}
              options={[
                { value: '', label: '— None —' },
                ...departments.map((one) => ({ value: one.id, label: one.name })),
              ]}
              aria-label="Department"
            />
          </FieldGroup>
          {text('position_title', 'Position / Title')}
          <FieldGroup label="Employment Type">
            <SelectDropdown
              value={draft.employment_type}
              onChange={set('employment_type')}
              options={EMPLOYMENT_TYPES.map((value) => ({ value, label: optionLabel(value) }))}
              aria-label="Employment Type"
            />
          </FieldGroup>
        </section>
        <section className="grid grid-cols-2 gap-2">
          <h3 className="col-span-2 text-sm font-semibold">Statutory Numbers (Tanzania)</h3>
          {text('tin_number', 'TIN Number')}
          {text('nssf_number', 'NSSF Number')}
          {text('nhif_number', 'NHIF Number')}
        </section>
      </div>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel={employee === null ? 'Add Employee' : 'Save Changes'}
        confirmDisabled={busy || !complete}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
