import type { ServiceContext } from '../../core/context.ts';
import { dayNumber, dayText } from '../../core/dates.ts';
import { grantModulePreset } from '../moduleStaff.ts';
import { syncMembers } from './employees.ts';
import {
  HR_PRESETS,
  attendance,
  departments,
  employees,
  leaveRequests,
  leaveTypes,
  localToday,
  type EmployeeRecord,
  type LeaveStatus,
} from './records.ts';

// The demo HR of Acme: five departments, the three members' employee records (amina EMP-001,
// baraka EMP-002, neema EMP-003) and four more staff, four leave types, leave in every state (one
// approved leave covering today), and clock records for the last working days. baraka is an HR
// officer, neema a viewer.

type Person = 'amina' | 'baraka' | 'neema';

const DEPARTMENTS = [
  ['Operations', 'OPS', 'Runs the depots and the fleet'],
  ['Warehouse & Dispatch', 'WHD', 'Receiving, storage and outbound loads'],
  ['Finance', 'FIN', 'Accounts, payroll and tax returns'],
  ['IT Support', 'ITS', 'Devices, network and the helpdesk'],
  ['Sales', 'SAL', 'Counter sales and key accounts'],
] as const;
type Department = (typeof DEPARTMENTS)[number][0];

interface DemoEmployee {
  number: string;
  person?: Person;
  first: string;
  last: string;
  department: Department;
  position: string;
  gender: EmployeeRecord['gender'];
  hired: string;
  type?: EmployeeRecord['employment_type'];
  phone: string;
}

const STAFF: DemoEmployee[] = [
  {
    number: 'EMP-001',
    person: 'amina',
    first: 'Amina',
    last: 'Mushi',
    department: 'Operations',
    position: 'General Manager',
    gender: 'female',
    hired: '2019-02-01',
    phone: '+255 754 100 201',
  },
  {
    number: 'EMP-002',
    person: 'baraka',
    first: 'Baraka',
    last: 'Mwita',
    department: 'IT Support',
    position: 'IT Support Lead',
    gender: 'male',
    hired: '2020-06-15',
    phone: '+255 754 100 202',
  },
  {
    number: 'EMP-003',
    person: 'neema',
    first: 'Neema',
    last: 'Kweka',
    department: 'Sales',
    position: 'Sales Clerk',
    gender: 'female',
    hired: '2022-01-10',
    phone: '+255 754 100 203',
  },
  {
    number: 'EMP-004',
    first: 'Halima',
    last: 'Said',
    department: 'Finance',
    position: 'Accountant',
    gender: 'female',
    hired: '2021-03-01',
    phone: '+255 754 100 204',
  },
  {
    number: 'EMP-005',
    first: 'Joseph',
    last: 'Massawe',
    department: 'Warehouse & Dispatch',
    position: 'Loader',
    gender: 'male',
    hired: '2023-05-02',
    type: 'contract',
    phone: '+255 754 100 205',
  },
  {
    number: 'EMP-006',
    first: 'Rehema',
    last: 'Mrema',
    department: 'Warehouse & Dispatch',
    position: 'Forklift Operator',
    gender: 'female',
    hired: '2023-08-21',
    type: 'contract',
    phone: '+255 754 100 206',
  },
  {
    number: 'EMP-007',
    first: 'Daudi',
    last: 'Kimaro',
    department: 'Warehouse & Dispatch',
    position: 'Storekeeper',
    gender: 'male',
    hired: '2024-02-12',
    type: 'probation',
    phone: '+255 754 100 207',
  },
];

const LEAVE_TYPES = [
  [
    'Annual Leave',
    28,
    true,
    'Standard annual leave entitlement per Tanzania Employment and Labour Relations Act',
  ],
  ['Sick Leave', 126, true, 'Sick leave: 63 days full pay + 63 days half pay per 12-month cycle'],
  ['Compassionate Leave', 4, true, 'Bereavement or family emergency leave'],
  ['Study Leave', 10, false, 'Leave for examinations or professional development'],
] as const;

export function seedDemoHr(ctx: ServiceContext, orgId: string, people: Record<Person, string>) {
  grantModulePreset(ctx, orgId, people.baraka, 'hr', HR_PRESETS.hr_officer ?? []);
  grantModulePreset(ctx, orgId, people.neema, 'hr', HR_PRESETS.viewer ?? []);
  const now = ctx.clock.iso();
  const departmentIds = new Map<string, string>();
  for (const [name, code, description] of DEPARTMENTS) {
    const id = ctx.store.newId();
    departments(ctx).insert({
      id,
      org_id: orgId,
      name,
      code,
      description,
      head_employee_id: null,
      created_at: now,
    });
    departmentIds.set(name, id);
  }
  const employeeIds = new Map<string, string>();
  for (const one of STAFF) {
    const id = ctx.store.newId();
    employeeIds.set(one.number, id);
    employees(ctx).insert({
      id,
      org_id: orgId,
      user_id: one.person ? people[one.person] : null,
      employee_number: one.number,
      first_name: one.first,
      last_name: one.last,
      email: `${one.first.toLowerCase()}@acme.example`,
      phone: one.phone,
      gender: one.gender,
      hire_date: one.hired,
      department_id: departmentIds.get(one.department) ?? null,
      position_title: one.position,
      employment_type: one.type ?? 'full_time',
      employment_status: 'active',
      tin_number: `1${one.number.slice(4)}-482-${one.number.slice(4)}`,
      nssf_number: `NSSF-${one.number.slice(4)}7731`,
      nhif_number: `NHIF-${one.number.slice(4)}5520`,
      created_at: now,
      updated_at: now,
    });
  }
  // The admin of the organisation and anyone else in it get a record too.
  syncMembers(ctx, orgId);
  for (const [name, head] of [
    ['Operations', 'EMP-001'],
    ['IT Support', 'EMP-002'],
    ['Finance', 'EMP-004'],
  ]) {
    const id = departmentIds.get(name ?? '');
    if (id) departments(ctx).update(id, { head_employee_id: employeeIds.get(head ?? '') ?? null });
  }

  const typeIds = new Map<string, string>();
  for (const [name, days, paid, description] of LEAVE_TYPES) {
    const id = ctx.store.newId();
    typeIds.set(name, id);
    leaveTypes(ctx).insert({
      id,
      org_id: orgId,
      name,
      description,
      days_per_year: days,
      is_paid: paid,
      requires_approval: true,
      created_at: now,
    });
  }

  const today = dayNumber(localToday(ctx)) ?? 0;
  const year = localToday(ctx).slice(0, 4);
  // Leave inside this year, counted from today but kept within it.
  const within = (offset: number) => {
    const day = dayText(today + offset);
    return day.startsWith(year)
      ? day
      : offset < 0
        ? `${year}-01-0${Math.min(9, 1 - offset)}`
        : `${year}-12-2${Math.min(9, offset)}`;
  };
  const leave = (
    number: string,
    type: string,
    from: number,
    to: number,
    status: LeaveStatus,
    reason: string,
    rejection: string | null = null,
  ) => {
    const start = within(from);
    const end = within(to) < start ? start : within(to);
    leaveRequests(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      employee_id: employeeIds.get(number) ?? '',
      leave_type_id: typeIds.get(type) ?? '',
      start_date: start,
      end_date: end,
      days_requested: (dayNumber(end) ?? 0) - (dayNumber(start) ?? 0) + 1,
      reason,
      status,
      rejection_reason: rejection,
      decided_by: status === 'pending' ? null : people.amina,
      created_at: now,
      updated_at: now,
    });
  };
  leave('EMP-005', 'Sick Leave', -1, 1, 'approved', 'Recovering from malaria');
  leave('EMP-004', 'Annual Leave', 7, 11, 'pending', 'Family visit in Moshi');
  leave('EMP-006', 'Study Leave', 3, 4, 'pending', 'Forklift certification exam');
  leave(
    'EMP-007',
    'Annual Leave',
    -20,
    -18,
    'rejected',
    'Trip to Zanzibar',
    'Stock count that week',
  );
  leave('EMP-003', 'Annual Leave', -40, -36, 'approved', 'Christmas shopping break');

  // Clock records of the last three working days, and of this morning for some.
  const clock = (number: string, date: string, inAt: string, outAt: string | null) => {
    const id = employeeIds.get(number) ?? '';
    attendance(ctx).put({
      id: `${id}:${date}`,
      org_id: orgId,
      employee_id: id,
      date,
      clock_in: `${date}T${inAt}:00.000Z`,
      clock_out: outAt ? `${date}T${outAt}:00.000Z` : null,
      status: inAt > '05:30' ? 'late' : 'present',
      notes: inAt > '05:30' ? 'Traffic on Morogoro Road' : null,
    });
  };
  let back = 1;
  let workingDays = 0;
  while (workingDays < 3) {
    const day = today - back;
    back += 1;
    const weekday = new Date(day * 86_400_000).getUTCDay();
    if (weekday === 0 || weekday === 6) continue;
    workingDays += 1;
    const date = dayText(day);
    clock('EMP-001', date, '04:55', '14:10');
    clock('EMP-002', date, '05:05', '14:30');
    clock('EMP-003', date, workingDays === 1 ? '05:50' : '05:20', '14:00');
    clock('EMP-004', date, '05:10', '14:05');
    clock('EMP-006', date, '04:40', '13:45');
  }
  const todayText = dayText(today);
  if (ctx.clock.iso() > `${todayText}T05:12:00.000Z`) {
    clock('EMP-001', todayText, '04:58', null);
    clock('EMP-004', todayText, '05:12', null);
  }
}
