import { useState, type ReactNode } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../shared/formParts';
import { readAmount, readHours, type Reading } from './amounts';
import { payrollApi } from './api';
import { CurrencyField, NotesField } from './formFields';
import { LOAN_CURRENCIES } from './types';
import { useSubmit } from './useSubmit';

interface Props {
  orgId: string;
  onClose: () => void;
  onSaved: () => void;
}

const optional = (key: string, value: string) =>
  value.trim() === '' ? {} : { [key]: value.trim() };

/** The fields both forms share, and their submission with the first problem shown. */
function useEntryForm(fallback: string, onSaved: () => void) {
  const [employeeId, setEmployeeId] = useState('');
  const [employeeName, setEmployeeName] = useState('');
  const [currency, setCurrency] = useState('TZS');
  const [date, setDate] = useState('');
  const [notes, setNotes] = useState('');
  const sending = useSubmit(fallback, onSaved);

  const submit = async (readings: Reading[], send: (values: number[]) => Promise<unknown>) => {
    const problem = readings.find((reading) => reading.error !== undefined);
    if (problem?.error !== undefined) {
      sending.setFailure(problem.error);
      return;
    }
    await sending.submit(() => send(readings.map((reading) => reading.value ?? 0)));
  };

  const fields = (dateLabel: string, middle: ReactNode) => (
    <>
      <div className="grid grid-cols-2 gap-2">
        <Field label="Employee ID *">
          <TextInput value={employeeId} placeholder="EMP-001" onChange={setEmployeeId} />
        </Field>
        <Field label="Employee Name">
          <TextInput value={employeeName} onChange={setEmployeeName} />
        </Field>
        {middle}
        <CurrencyField value={currency} onChange={setCurrency} currencies={LOAN_CURRENCIES} />
        <FieldGroup label={dateLabel}>
          <DatePicker value={date} onChange={setDate} />
        </FieldGroup>
      </div>
      <NotesField value={notes} onChange={setNotes} />
    </>
  );

  const common = {
    employee_id: employeeId.trim(),
    currency,
    ...optional('employee_name', employeeName),
    ...optional('notes', notes),
  };
  const { busy, failure } = sending;
  return { employeeId, currency, date, busy, failure, submit, fields, common };
}

/** "New Employee Loan". */
export function LoanForm({ orgId, onClose, onSaved }: Props) {
  const form = useEntryForm('Failed to create loan', onSaved);
  const [principal, setPrincipal] = useState('');
  const [monthly, setMonthly] = useState('');
  const whole = form.currency === 'TZS';
  const save = () =>
    form.submit(
      [
        readAmount(principal, 'Principal amount', { whole, positive: true }),
        readAmount(monthly, 'Monthly deduction', { whole, positive: true }),
      ],
      ([principalValue = 0, monthlyValue = 0]) =>
        payrollApi.createLoan(orgId, {
          ...form.common,
          principal: principalValue,
          monthly_deduction: monthlyValue,
          ...optional('start_date', form.date),
        }),
    );
  return (
    <DialogFrame title="New Employee Loan" onClose={onClose}>
      {form.fields(
        'Start Date',
        <>
          <Field label="Principal Amount *">
            <TextInput inputMode="decimal" value={principal} onChange={setPrincipal} />
          </Field>
          <Field label="Monthly Deduction *">
            <TextInput inputMode="decimal" value={monthly} onChange={setMonthly} />
          </Field>
        </>,
      )}
      <FormActions
        error={form.failure}
        onCancel={onClose}
        confirmLabel="Create Loan"
        confirmDisabled={
          form.busy ||
          form.employeeId.trim() === '' ||
          principal.trim() === '' ||
          monthly.trim() === ''
        }
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}

/** "Log Overtime". */
export function OvertimeForm({ orgId, onClose, onSaved }: Props) {
  const form = useEntryForm('Failed to log overtime', onSaved);
  const [hours, setHours] = useState('');
  const [rate, setRate] = useState('');
  const save = () =>
    form.submit(
      [readHours(hours), readAmount(rate, 'Rate per hour', { whole: form.currency === 'TZS' })],
      ([hoursValue = 0, rateValue = 0]) =>
        payrollApi.createOvertime(orgId, {
          ...form.common,
          hours: hoursValue,
          rate_per_hour: rateValue,
          ...optional('date', form.date),
        }),
    );
  return (
    <DialogFrame title="Log Overtime" onClose={onClose}>
      {form.fields(
        'Date',
        <>
          <Field label="Hours *">
            <TextInput
              inputMode="decimal"
              value={hours}
              placeholder="e.g. 3.5"
              onChange={setHours}
            />
          </Field>
          <Field label="Rate per Hour *">
            <TextInput inputMode="decimal" value={rate} onChange={setRate} />
          </Field>
        </>,
      )}
      <FormActions
        error={form.failure}
        onCancel={onClose}
        confirmLabel="Log Overtime"
        confirmDisabled={
          form.busy || form.employeeId.trim() === '' || hours.trim() === '' || rate.trim() === ''
        }
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
