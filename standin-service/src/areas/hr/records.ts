import type { ServiceContext } from '../../core/context.ts';
import { dayAt } from '../../core/dates.ts';
import { modulePermissions } from '../moduleStaff.ts';

// The stored shapes of HR: the employee register, departments, attendance (one record per
// employee and day), leave types and leave requests.

export const GENDERS = ['male', 'female', 'other', 'prefer_not_to_say'] as const;
export const EMPLOYMENT_TYPES = [
  'full_time',
  'part_time',
  'contract',
  'intern',
  'probation',
] as const;
export const EMPLOYMENT_STATUSES = ['active', 'on_leave', 'suspended', 'terminated'] as const;
export const LEAVE_STATUSES = ['pending', 'approved', 'rejected', 'cancelled'] as const;
export type LeaveStatus = (typeof LEAVE_STATUSES)[number];

/** Attendance days and lateness follow East Africa Time (UTC+3, no daylight saving). */
export const LOCAL_OFFSET_MINUTES = 180;
/** A clock-in after this local time is late. */
export const LATE_AFTER = '08:30';

const ALL = modulePermissions('hr');
export const HR_PRESETS: Record<string, readonly string[]> = {
  viewer: [
    'hr.employees.read',
    'hr.departments.read',
    'hr.attendance.read',
    'hr.leave.read',
    'hr.leave.apply',
    'hr.documents.read',
  ],
  hr_officer: ALL.filter((key) => key !== 'hr.settings.manage' && key !== 'hr.staff.manage'),
  admin: ALL,
};

export interface EmployeeRecord {
  id: string;
  org_id: string;
  user_id: string | null;
  employee_number: string;
  first_name: string;
  last_name: string;
  email: string | null;
  phone: string | null;
  gender: (typeof GENDERS)[number] | null;
  hire_date: string | null;
  department_id: string | null;
  position_title: string | null;
  employment_type: (typeof EMPLOYMENT_TYPES)[number];
  employment_status: (typeof EMPLOYMENT_STATUSES)[number];
  tin_number: string | null;
  nssf_number: string | null;
  nhif_number: string | null;
  created_at: string;
  updated_at: string;
}

export interface DepartmentRecord {
  id: string;
  org_id: string;
  name: string;
  code: string | null;
  description: string | null;
  head_employee_id: string | null;
  created_at: string;
}

export interface AttendanceRecord {
  /** employee id + ":" + date */
  id: string;
  org_id: string;
  employee_id: string;
  date: string;
  clock_in: string | null;
  clock_out: string | null;
  status: 'present' | 'late' | 'half_day';
  notes: string | null;
}

export interface LeaveTypeRecord {
  id: string;
  org_id: string;
  name: string;
  description: string | null;
  days_per_year: number;
  is_paid: boolean;
  requires_approval: boolean;
  created_at: string;
}

export interface LeaveRequestRecord {
  id: string;
  org_id: string;
  employee_id: string;
  leave_type_id: string;
  start_date: string;
  end_date: string;
  days_requested: number;
  reason: string | null;
  status: LeaveStatus;
  rejection_reason: string | null;
  decided_by: string | null;
  created_at: string;
  updated_at: string;
}

export const employees = (ctx: ServiceContext) =>
  ctx.store.collection<EmployeeRecord>('hr_employees', {
    indexes: [
      ['org_id', 'employee_number'],
      ['org_id', 'user_id'],
    ],
    nocase: ['employee_number', 'email'],
    unique: [
      {
        fields: ['org_id', 'employee_number'],
        message: 'Another employee already has this employee number.',
      },
    ],
  });
export const departments = (ctx: ServiceContext) =>
  ctx.store.collection<DepartmentRecord>('hr_departments', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
    unique: [
      { fields: ['org_id', 'name'], message: 'A department with this name already exists.' },
    ],
  });
export const attendance = (ctx: ServiceContext) =>
  ctx.store.collection<AttendanceRecord>('hr_attendance', {
    indexes: [
      ['org_id', 'date'],
      ['employee_id', 'date'],
    ],
  });
export const leaveTypes = (ctx: ServiceContext) =>
  ctx.store.collection<LeaveTypeRecord>('hr_leave_types', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
    unique: [
      { fields: ['org_id', 'name'], message: 'A leave type with this name already exists.' },
    ],
  });
export const leaveRequests = (ctx: ServiceContext) =>
  ctx.store.collection<LeaveRequestRecord>('hr_leave_requests', {
    indexes: [
      ['org_id', 'created_at'],
      ['employee_id', 'start_date'],
    ],
  });

/** Today's day in East Africa Time. */
export const localToday = (ctx: ServiceContext): string =>
  dayAt(ctx.clock.date(), LOCAL_OFFSET_MINUTES);

/** The approved leave of an employee covering a day, if any. */
export function leaveOn(ctx: ServiceContext, employeeId: string, day: string) {
  return leaveRequests(ctx)
    .where({ employee_id: employeeId, status: 'approved' })
    .find((leave) => leave.start_date <= day && day <= leave.end_date);
}

export function employeeView(ctx: ServiceContext, employee: EmployeeRecord) {
  const department = employee.department_id
    ? departments(ctx).get(employee.department_id)
    : undefined;
  // An active employee on approved leave today shows as on leave.
  const onLeave =
    employee.employment_status === 'active' &&
    leaveOn(ctx, employee.id, localToday(ctx)) !== undefined;
  const { org_id: _org, ...fields } = employee;
  return {
    ...fields,
    department_name: department?.name ?? null,
    employment_status: onLeave ? 'on_leave' : employee.employment_status,
  };
}

export function departmentView(ctx: ServiceContext, department: DepartmentRecord) {
  const { org_id: _org, ...fields } = department;
  return {
    ...fields,
    employee_count: employees(ctx).count({
      org_id: department.org_id,
      department_id: department.id,
    }),
  };
}

export function leaveRequestView(ctx: ServiceContext, leave: LeaveRequestRecord) {
  const employee = employees(ctx).get(leave.employee_id);
  const type = leaveTypes(ctx).get(leave.leave_type_id);
  const { org_id: _org, decided_by: _by, ...fields } = leave;
  return {
    ...fields,
    first_name: employee?.first_name ?? '',
    last_name: employee?.last_name ?? '',
    employee_number: employee?.employee_number ?? '',
    leave_type_name: type?.name ?? '',
  };
}

export function leaveTypeView(type: LeaveTypeRecord) {
  const { org_id: _org, ...fields } = type;
  return fields;
}
