import { useEffect, useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { TextArea } from '../shared/formControls';
import { Field, FieldGroup } from '../shared/formParts';
import { failureText } from '../shared/formStyles';
import { hrApi } from './api';
import { findEmployees, type Hr } from './hrStore';
import { exceedsMessage, excessDays, leaveDays, periodProblem, plural } from './leaveRules';
import type { LeaveType, LeaveUsage } from './types';

interface Props {
  orgId: string;
  userId: string | null;
  hr: Hr;
  /** "self": Apply for Leave; "others": New Leave Request. */
  mode: 'self' | 'others';
  leaveTypes: LeaveType[];
  onClose: () => void;
  onSubmitted: () => void;
}

const typeOption = (type: LeaveType) => ({
  value: type.id,
  label: type.name,
  sublabel: [
    type.days_per_year > 0 ? `${String(type.days_per_year)} days/yr` : null,
    type.is_paid ? 'Paid' : 'Unpaid',
    type.description,
  ]
    .filter(Boolean)
    .join(' · '),
});

/** A leave request for oneself or, for leave managers, for anyone, checked against the balance. */
export function LeaveRequestDialog(props: Props) {
  const { orgId, hr, mode, leaveTypes } = props;
  const own = hr.employees.find((one) => one.user_id !== null && one.user_id === props.userId);
  const [employeeId, setEmployeeId] = useState(mode === 'self' ? (own?.id ?? '') : '');
  const [typeId, setTypeId] = useState('');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [reason, setReason] = useState('');
  const [fetched, setFetched] = useState<{ key: string; usage: LeaveUsage | null } | null>(null);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);

  const year = start === '' ? undefined : Number(start.slice(0, 4));
  const usageKey = `${employeeId}|${typeId}|${String(year)}`;
  const usage = fetched?.key === usageKey ? fetched.usage : null;
  useEffect(() => {
    if (employeeId === '' || typeId === '') return;
    let alive = true;
    hrApi
      .getLeaveUsage(orgId, employeeId, typeId, year)
      .then((answer) => {
        if (alive)
          setFetched({ key: `${employeeId}|${typeId}|${String(year)}`, usage: answer ?? null });
      })
      .catch((error: unknown) => {
        console.error('[HR] Failed to load leave usage:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId, employeeId, typeId, year]);

  const days = leaveDays(start, end);
  const excess = excessDays(usage, days);
  const problem = periodProblem(start, end);
  const missing = employeeId === '' || typeId === '' || start === '' || end === '';

  const submit = async () => {
    setFailure(null);
    if (mode === 'self' && own === undefined) {
      setFailure('Your employee record was not found. Contact HR.');
      return;
    }
    if (missing) {
      setFailure('Please fill all required fields');
      return;
    }
    if (problem !== null) {
      setFailure(problem);
      return;
    }
    if (usage !== null && excess > 0) {
      setFailure(exceedsMessage(usage));
      return;
    }
    setBusy(true);
    try {
      await hrApi.createLeaveRequest(orgId, {
        employee_id: employeeId,
        leave_type_id: typeId,
        start_date: start,
        end_date: end,
        days_requested: days,
        ...(reason.trim() === '' ? {} : { reason: reason.trim() }),
      });
      props.onSubmitted();
    } catch (error) {
      setFailure(
        failureText(error, mode === 'self' ? 'Failed to submit' : 'Failed to submit request'),
      );
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame
      title={mode === 'self' ? 'Apply for Leave' : 'New Leave Request'}
      onClose={props.onClose}
    >
      {mode === 'self' && own === undefined && (
        <p
          role="alert"
          className="rounded-md bg-amber-100 p-2 text-sm text-amber-900 dark:bg-amber-950 dark:text-amber-200"
        >
          Your user account is not linked to an employee record. Please contact HR to set this up.
        </p>
      )}
      {mode === 'others' && (
        <FieldGroup label="Employee">
          <SearchableDropdown
            value={employeeId}
            onChange={setEmployeeId}
            onSearch={(text) =>
              Promise.resolve(findEmployees(hr.employees, text, { position: true }))
            }
            placeholder="Search by name, number, email, position..."
            aria-label="Employee"
          />
        </FieldGroup>
      )}
      <FieldGroup label="Leave Type">
        <SearchableDropdown
          value={typeId}
          onChange={setTypeId}
          onSearch={(text) =>
            Promise.resolve(
              leaveTypes
                .filter((type) => type.name.toLowerCase().includes(text.trim().toLowerCase()))
                .map(typeOption),
            )
          }
          placeholder="Select leave type..."
          aria-label="Leave Type"
        />
      </FieldGroup>
      <div className="grid grid-cols-2 gap-2">
        <FieldGroup label="From">
          <DatePicker value={start} onChange={setStart} label="From" />
        </FieldGroup>
        <FieldGroup label="To">
          <DatePicker value={end} onChange={setEnd} minDate={start || undefined} label="To" />
        </FieldGroup>
      </div>
      {usage !== null && days > 0 && (
        <div
          data-testid="leave-balance"
          className={`rounded-md border p-2 text-sm ${excess > 0 ? 'border-red-400 bg-red-50 text-red-700 dark:bg-red-950 dark:text-red-300' : 'bg-muted/40'}`}
        >
          <p className="font-medium">{`${plural(days, 'day')} requested`}</p>
          <p>
            {`Entitled: ${String(usage.entitled_days)} · Used: ${String(usage.approved_days)}`}
            {usage.pending_days > 0 ? ` · Pending: ${String(usage.pending_days)}` : ''}
            {` · Remaining: ${String(usage.remaining_days)}`}
          </p>
          {excess > 0 && <p>{`Exceeds available balance by ${plural(excess, 'day')}`}</p>}
        </div>
      )}
      {problem !== null && <p className="text-sm text-red-600">{problem}</p>}
      <Field label="Reason">
        <TextArea
          value={reason}
          placeholder="Optional reason for the leave..."
          onChange={setReason}
        />
      </Field>
      <FormActions
        error={failure}
        onCancel={props.onClose}
        confirmLabel={mode === 'self' ? 'Submit Application' : 'Submit Request'}
        confirmDisabled={busy || excess > 0 || (mode === 'self' && own === undefined)}
        onConfirm={() => void submit()}
      />
    </DialogFrame>
  );
}
