import type { ServiceContext } from '../../core/context.ts';
import { dayAt } from '../../core/dates.ts';
import { grantModulePreset } from '../moduleStaff.ts';
import { approveRun, createRun } from './runs.ts';
import {
  PAYROLL_PRESETS,
  components,
  loans,
  overtime,
  structures,
  type ComponentRecord,
  type StructureRecord,
} from './records.ts';

// The demo payroll of Acme: monthly structures for the office staff (EMP-001 to EMP-004, with
// allowances, a percentage bonus and a welfare deduction), weekly ones for the three warehouse
// hands (EMP-005 to EMP-007), an inactive old structure, loans and overtime, and the monthly runs
// of the two months before this one: the older completed, the newer a draft. baraka is a payroll
// officer.

type Person = 'amina' | 'baraka' | 'neema';
type Component = [string, ComponentRecord['component_type'], number, boolean];

const STRUCTURES: [string, string, number, StructureRecord['frequency'], string, Component[]][] = [
  [
    'EMP-001',
    'Amina Mushi',
    3_200_000,
    'monthly',
    '0150 2233 4401',
    [
      ['Housing Allowance', 'allowance', 600_000, false],
      ['Transport Allowance', 'allowance', 150_000, false],
    ],
  ],
  [
    'EMP-002',
    'Baraka Mwita',
    1_450_000,
    'monthly',
    '0150 2233 4402',
    [
      ['Transport Allowance', 'allowance', 120_000, false],
      ['On-call Bonus', 'bonus', 5, true],
    ],
  ],
  [
    'EMP-003',
    'Neema Kweka',
    680_000,
    'monthly',
    '0150 2233 4403',
    [['Staff Welfare Fund', 'deduction', 10_000, false]],
  ],
  [
    'EMP-004',
    'Halima Said',
    950_000,
    'monthly',
    '0150 2233 4404',
    [['Transport Allowance', 'allowance', 80_000, false]],
  ],
  ['EMP-005', 'Joseph Massawe', 95_000, 'weekly', '0150 2233 4405', []],
  [
    'EMP-006',
    'Rehema Mrema',
    110_000,
    'weekly',
    '0150 2233 4406',
    [['Forklift Allowance', 'allowance', 15_000, false]],
  ],
  ['EMP-007', 'Daudi Kimaro', 70_000, 'weekly', '0150 2233 4407', []],
];

/** The first and last day of the month `back` months before the given day's month. */
function monthBefore(today: string, back: number): [string, string] {
  const [year, month] = today.split('-').map(Number) as [number, number];
  const first = new Date(Date.UTC(year, month - 1 - back, 1));
  const last = new Date(Date.UTC(year, month - back, 0));
  return [first.toISOString().slice(0, 10), last.toISOString().slice(0, 10)];
}

export function seedDemoPayroll(
  ctx: ServiceContext,
  orgId: string,
  people: Record<Person, string>,
) {
  grantModulePreset(ctx, orgId, people.baraka, 'payroll', PAYROLL_PRESETS.payroll_officer ?? []);
  const now = ctx.clock.iso();
  const today = dayAt(ctx.clock.date(), 180);
  for (const [employeeId, name, base, frequency, account, parts] of STRUCTURES) {
    const id = ctx.store.newId();
    structures(ctx).insert({
      id,
      org_id: orgId,
      employee_id: employeeId,
      employee_name: name,
      base_salary: base,
      currency: 'TZS',
      frequency,
      bank_name: 'CRDB Bank',
      bank_account: account,
      effective_date: '2024-01-01',
      is_active: true,
      created_at: now,
    });
    for (const [componentName, type, amount, percentage] of parts) {
      components(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        structure_id: id,
        name: componentName,
        component_type: type,
        amount,
        is_percentage: percentage,
        created_at: now,
      });
    }
  }
  structures(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    employee_id: 'EMP-003',
    employee_name: 'Neema Kweka',
    base_salary: 600_000,
    currency: 'TZS',
    frequency: 'monthly',
    bank_name: 'NMB Bank',
    bank_account: '2071 0044 113',
    effective_date: '2022-01-10',
    is_active: false,
    created_at: now,
  });

  const loan = (
    employeeId: string,
    name: string,
    principal: number,
    monthly: number,
    start: string,
    notes: string,
  ) =>
    loans(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      employee_id: employeeId,
      employee_name: name,
      principal,
      balance: principal,
      monthly_deduction: monthly,
      currency: 'TZS',
      start_date: start,
      notes,
      status: 'active',
      created_at: now,
    });
  const [olderStart, olderEnd] = monthBefore(today, 2);
  const [newerStart, newerEnd] = monthBefore(today, 1);
  loan('EMP-003', 'Neema Kweka', 1_200_000, 100_000, olderStart, 'School fees');
  loan('EMP-004', 'Halima Said', 500_000, 125_000, olderStart, 'Motorcycle repair');

  overtime(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    employee_id: 'EMP-002',
    employee_name: 'Baraka Mwita',
    date: newerStart,
    hours: 6,
    rate_per_hour: 12_000,
    currency: 'TZS',
    notes: 'Server room move',
    status: 'approved',
    created_at: now,
  });
  overtime(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    employee_id: 'EMP-006',
    employee_name: 'Rehema Mrema',
    date: today,
    hours: 3.5,
    rate_per_hour: 4_000,
    currency: 'TZS',
    notes: 'Late container unloading',
    status: 'pending',
    created_at: now,
  });

  const older = createRun(ctx, orgId, people.amina, {
    period_start: olderStart,
    period_end: olderEnd,
    frequency: 'monthly',
    notes: 'Monthly payroll',
  });
  approveRun(ctx, orgId, older.id);
  createRun(ctx, orgId, people.amina, {
    period_start: newerStart,
    period_end: newerEnd,
    frequency: 'monthly',
    notes: 'Monthly payroll',
  });
}
