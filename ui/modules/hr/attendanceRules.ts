import type { AttendanceRecord } from './types';

const onLeave = (record: AttendanceRecord) =>
  record.clock_in === null && record.leave_request_id !== undefined;

/** The counters above the list. */
export function attendanceCounts(records: readonly AttendanceRecord[]) {
  return {
    present: records.filter((one) => one.clock_in !== null).length,
    onLeave: records.filter(onLeave).length,
    absent: records.filter((one) => one.clock_in === null && one.leave_request_id === undefined)
      .length,
    late: records.filter((one) => one.status === 'late').length,
  };
}

/** Local "HH:MM" of a clock time, or "—". */
export function clockTime(value: string | null): string {
  if (value === null) return '—';
  const moment = new Date(value);
  if (Number.isNaN(moment.getTime())) return '—';
  return moment.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', hour12: false });
}

/** "7.5h", "In progress" with only a clock-in, else "—". */
export function workedHours(record: AttendanceRecord): string {
  if (record.clock_in === null) return '—';
  if (record.clock_out === null) return 'In progress';
  const hours = (Date.parse(record.clock_out) - Date.parse(record.clock_in)) / 3_600_000;
  return Number.isFinite(hours) ? `${hours.toFixed(1)}h` : '—';
}

export function attendanceStatus(record: AttendanceRecord): string {
  if (record.status === 'late') return 'Late';
  if (record.status === 'half_day') return 'Half Day';
  if (record.clock_in !== null) return 'Present';
  return onLeave(record) ? 'On Leave' : 'Absent';
}
