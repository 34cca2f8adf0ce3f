import { LogIn, LogOut } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { todayDateOnly } from '../shared/format';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { TextArea } from '../shared/formControls';
import { DataTable, Field, FieldGroup, StatCard } from '../shared/formParts';
import { cellClass, failureText, primaryButton, secondaryButton } from '../shared/formStyles';
import { hrApi } from './api';
import { EmployeeCell } from './EmployeeCell';
import { attendanceCounts, attendanceStatus, clockTime, workedHours } from './attendanceRules';
import { findEmployees, fullName, refreshRegister, type Hr } from './hrStore';
import type { AttendanceRecord } from './types';

interface Props {
  orgId: string;
  hr: Hr;
}

/** A day's (or a period's) attendance with its counters; clocking staff in and out. */
export function AttendanceTab({ orgId, hr }: Props) {
  // The user's own calendar day, not the UTC one, so that late evenings show today.
  const [from, setFrom] = useState(() => todayDateOnly());
  const [to, setTo] = useState(() => todayDateOnly());
  const [employeeId, setEmployeeId] = useState('');
  const [records, setRecords] = useState<AttendanceRecord[]>([]);
  const [clocking, setClocking] = useState<'in' | 'out' | null>(null);
  const [shownLeave, setShownLeave] = useState<AttendanceRecord | null>(null);

  const reload = useCallback(() => {
    void refreshRegister(orgId);
    const range = { date_from: from, date_to: to };
    hrApi
      .listAttendance(orgId, { ...range, employee_id: employeeId })
      .then(setRecords)
      .catch((error: unknown) => {
        console.error('[HR] Failed to load attendance:', error);
        setRecords([]);
      });
    hrApi.getAttendanceSummary(orgId, range).catch((error: unknown) => {
      console.error('[HR] Failed to load the attendance summary:', error);
    });
  }, [orgId, from, to, employeeId]);
  useEffect(reload, [reload]);

  const counts = attendanceCounts(records);
  const search = (text: string) => Promise.resolve(findEmployees(hr.employees, text));

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-end gap-2">
        <FieldGroup label="From" className="w-40">
          <DatePicker value={from} onChange={setFrom} />
        </FieldGroup>
        <FieldGroup label="To" className="w-40">
          <DatePicker value={to} onChange={setTo} minDate={from} />
        </FieldGroup>
        <FieldGroup label="Employee" className="w-64">
          <SearchableDropdown
            value={employeeId}
            onChange={setEmployeeId}
            onSearch={search}
            placeholder="Filter by employee..."
            emptyLabel="All Employees"
            aria-label="Employee filter"
          />
        </FieldGroup>
        <span className="flex-1" />
        {hr.can('hr.attendance.write') && (
          <>
            <button
              type="button"
              className={primaryButton}
              onClick={() => {
                setClocking('in');
              }}
            >
              <LogIn className="h-4 w-4" aria-hidden />
              Clock In
            </button>
            <button
              type="button"
              className={secondaryButton}
              onClick={() => {
                setClocking('out');
              }}
            >
              <LogOut className="h-4 w-4" aria-hidden />
              Clock Out
            </button>
          </>
        )}
      </div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatCard label="Present" value={String(counts.present)} />
        <StatCard label="On Leave" value={String(counts.onLeave)} />
        <StatCard label="Absent" value={String(counts.absent)} />
        <StatCard label="Late" value={String(counts.late)} />
      </div>
      {records.length === 0 ? (
        <p className="p-6 text-center text-sm text-muted-foreground">
          No attendance records for this period
        </p>
      ) : (
        <DataTable
          headings={['Employee', 'Date', 'Clock In', 'Clock Out', 'Hours', 'Status', 'Notes']}
        >
          {records.map((record) => (
            <tr key={record.id} className="border-t">
              <EmployeeCell person={record} />
              <td className={cellClass}>{record.date ?? from}</td>
              <td className={cellClass}>{clockTime(record.clock_in)}</td>
              <td className={cellClass}>{clockTime(record.clock_out)}</td>
              <td className={cellClass}>{workedHours(record)}</td>
              <td className={cellClass}>{attendanceStatus(record)}</td>
              <td className={cellClass}>
                {record.leave_request_id !== undefined ? (
                  <button
                    type="button"
                    className="text-left text-primary underline-offset-2 hover:underline"
                    onClick={() => {
                      setShownLeave(record);
                    }}
                  >
                    {`${record.leave_type_name ?? ''} (${record.leave_start_date ?? ''} — ${record.leave_end_date ?? ''})`}
                  </button>
                ) : (
                  (record.notes ?? '—')
                )}
              </td>
            </tr>
          ))}
        </DataTable>
      )}
      {clocking !== null && (
        <ClockDialog
          orgId={orgId}
          direction={clocking}
          search={search}
          onClose={() => {
            setClocking(null);
          }}
          onDone={() => {
            setClocking(null);
            reload();
          }}
        />
      )}
      {shownLeave !== null && (
        <DialogFrame
          title="Leave Details"
          onClose={() => {
            setShownLeave(null);
          }}
        >
          <dl className="grid grid-cols-[8rem_1fr] gap-1 text-sm">
            <dt className="text-muted-foreground">Employee</dt>
            <dd>{fullName(shownLeave)}</dd>
            <dt className="text-muted-foreground">Leave Type</dt>
            <dd>{shownLeave.leave_type_name}</dd>
            <dt className="text-muted-foreground">Period</dt>
            <dd>{`${shownLeave.leave_start_date ?? ''} — ${shownLeave.leave_end_date ?? ''}`}</dd>
            <dt className="text-muted-foreground">Days</dt>
            <dd>{shownLeave.leave_days}</dd>
            <dt className="text-muted-foreground">Status</dt>
            <dd>Approved</dd>
            <dt className="text-muted-foreground">Reason</dt>
            <dd>{shownLeave.leave_reason ?? '—'}</dd>
          </dl>
        </DialogFrame>
      )}
    </div>
  );
}

interface ClockProps {
  orgId: string;
  direction: 'in' | 'out';
  search: (text: string) => Promise<{ value: string; label: string; sublabel?: string }[]>;
  onClose: () => void;
  onDone: () => void;
}

function ClockDialog({ orgId, direction, search, onClose, onDone }: ClockProps) {
  const [employeeId, setEmployeeId] = useState('');
  const [notes, setNotes] = useState('');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const title = direction === 'in' ? 'Clock In' : 'Clock Out';

  const submit = async () => {
    setBusy(true);
    setFailure(null);
    const body = {
      employee_id: employeeId,
      date: todayDateOnly(),
      ...(notes.trim() === '' ? {} : { notes: notes.trim() }),
    };
    try {
      if (direction === 'in') await hrApi.clockIn(orgId, body);
      else await hrApi.clockOut(orgId, body);
      onDone();
    } catch (error) {
      setFailure(failureText(error, `Failed to ${title.toLowerCase()}`));
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogFrame title={title} onClose={onClose}>
      <FieldGroup label="Employee">
        <SearchableDropdown
          value={employeeId}
          onChange={setEmployeeId}
          onSearch={search}
          placeholder="Search by name, number, or email..."
          aria-label="Employee"
        />
      </FieldGroup>
      <Field label="Notes">
        <TextArea value={notes} placeholder="Optional note..." onChange={setNotes} />
      </Field>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel={title}
        confirmDisabled={busy || employeeId === ''}
        onConfirm={() => void submit()}
      />
    </DialogFrame>
  );
}
