import type { PermissionDef, RolePreset } from '../shared/modulePermissions';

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

export interface Employee {
  id: string;
  user_id: string | null;
  employee_number: string;
  first_name: string;
  last_name: string;
  email: string | null;
  phone: string | null;
  gender: string | null;
  hire_date: string | null;
  department_id: string | null;
  department_name: string | null;
  position_title: string | null;
  employment_type: string;
  employment_status: string;
  tin_number: string | null;
  nssf_number: string | null;
  nhif_number: string | null;
}

/** What the employee form sends: every field, empty text as null. */
export type EmployeeInput = Omit<
  Employee,
  'id' | 'department_name' | 'employment_status' | 'user_id'
>;

export interface Department {
  id: string;
  name: string;
  code: string | null;
  description: string | null;
  head_employee_id: string | null;
  employee_count: number;
}

export type DepartmentInput = Pick<
  Department,
  'name' | 'code' | 'head_employee_id' | 'description'
>;

export interface AttendanceRecord {
  id: string;
  employee_id: string;
  first_name: string;
  last_name: string;
  employee_number: string;
  email: string | null;
  date: string | null;
  clock_in: string | null;
  clock_out: string | null;
  status: string;
  notes: string | null;
  leave_request_id?: string;
  leave_type_name?: string;
  leave_start_date?: string;
  leave_end_date?: string;
  leave_days?: number;
  leave_reason?: string | null;
}

export interface LeaveType {
  id: string;
  name: string;
  description: string | null;
  days_per_year: number;
  is_paid: boolean;
  requires_approval: boolean;
}

export type LeaveTypeInput = Omit<LeaveType, 'id'>;

export interface LeaveRequest {
  id: string;
  employee_id: string;
  first_name: string;
  last_name: string;
  employee_number: string;
  leave_type_id: string;
  leave_type_name: string;
  start_date: string;
  end_date: string;
  days_requested: number;
  reason: string | null;
  status: string;
  rejection_reason: string | null;
}

export interface LeaveUsage {
  entitled_days: number;
  approved_days: number;
  pending_days: number;
  remaining_days: number;
}

export const HR_PERMISSIONS: readonly PermissionDef[] = [
  { key: 'hr.employees.read', label: 'View Employees', group: 'Employees' },
  { key: 'hr.employees.write', label: 'Manage Employees', group: 'Employees' },
  { key: 'hr.departments.read', label: 'View Departments', group: 'Departments' },
  { key: 'hr.departments.write', label: 'Manage Departments', group: 'Departments' },
  { key: 'hr.attendance.read', label: 'View Attendance', group: 'Attendance' },
  { key: 'hr.attendance.write', label: 'Manage Attendance', group: 'Attendance' },
  { key: 'hr.leave.read', label: 'View Leave', group: 'Leave' },
  { key: 'hr.leave.apply', label: 'Apply for Leave', group: 'Leave' },
  { key: 'hr.leave.write', label: 'Manage Leave', group: 'Leave' },
  { key: 'hr.leave.approve', label: 'Approve Leave', group: 'Leave' },
  { key: 'hr.documents.read', label: 'View Documents', group: 'Documents' },
  { key: 'hr.documents.write', label: 'Upload Documents', group: 'Documents' },
  { key: 'hr.settings.manage', label: 'Manage Settings', group: 'Administration' },
  { key: 'hr.staff.manage', label: 'Manage Staff', group: 'Administration' },
];

const ALL = HR_PERMISSIONS.map((def) => def.key);

export const HR_PRESETS: readonly RolePreset[] = [
  {
    key: 'viewer',
    label: 'Viewer',
    description: 'View HR data and apply for leave',
    permissions: [
      'hr.employees.read',
      'hr.departments.read',
      'hr.attendance.read',
      'hr.leave.read',
      'hr.leave.apply',
      'hr.documents.read',
    ],
  },
  {
    key: 'hr_officer',
    label: 'HR Officer',
    description: 'Full HR management except settings',
    permissions: ALL.filter((key) => key !== 'hr.settings.manage' && key !== 'hr.staff.manage'),
  },
  {
    key: 'admin',
    label: 'Admin',
    description: 'Full access including settings and staff management',
    permissions: ALL,
  },
];

/** The leave types "Load Default Leave Types" offers, all needing approval. */
export const DEFAULT_LEAVE_TYPES: readonly LeaveTypeInput[] = (
  [
    [
      'Annual Leave',
      28,
      true,
      'Standard annual leave entitlement per Tanzania Employment and Labour Relations Act',
    ],
    ['Sick Leave', 126, true, 'Sick leave: 63 days full pay + 63 days half pay per 12-month cycle'],
    ['Maternity Leave', 84, true, '84 days (12 weeks) maternity leave, once every 3 years'],
    ['Paternity Leave', 3, true, '3 days paid paternity leave'],
    ['Compassionate Leave', 4, true, 'Bereavement or family emergency leave'],
    ['Study Leave', 10, false, 'Leave for examinations or professional development'],
    ['Unpaid Leave', 30, false, 'Leave without pay, subject to approval'],
    ['Public Holiday', 15, true, 'Tanzania gazetted public holidays'],
    ['Wedding Leave', 3, true, "Leave for employee's own wedding"],
    ['Hajj/Pilgrimage Leave', 30, false, 'Leave for religious pilgrimage, once during employment'],
  ] as const
).map(([name, days, paid, description]) => ({
  name,
  days_per_year: days,
  is_paid: paid,
  description,
  requires_approval: true,
}));
