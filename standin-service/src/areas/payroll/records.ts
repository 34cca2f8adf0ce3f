import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { modulePermissions } from '../moduleStaff.ts';
import type { Frequency, PayComponent } from './statutory.ts';

// The stored shapes of payroll: salary structures with their components, runs with the payslips
// they produced, loans and overtime.

export const CURRENCIES = ['TZS', 'USD', 'KES', 'UGX'] as const;
export const LOAN_STATUSES = ['active', 'completed', 'defaulted', 'pending'] as const;
export const OVERTIME_STATUSES = ['pending', 'approved', 'rejected', 'paid'] as const;
export const RUN_STATUSES = ['draft', 'processing', 'completed', 'cancelled'] as const;
export type Currency = (typeof CURRENCIES)[number];

const ALL = modulePermissions('payroll');
const VIEWER = [
  'payroll.salary.read',
  'payroll.runs.read',
  'payroll.payslips.read',
  'payroll.loans.read',
  'payroll.overtime.read',
];
const OFFICER = [
  ...VIEWER,
  'payroll.salary.write',
  'payroll.runs.write',
  'payroll.loans.write',
  'payroll.overtime.write',
];
export const PAYROLL_PRESETS: Record<string, readonly string[]> = {
  viewer: VIEWER,
  payroll_officer: OFFICER,
  payroll_manager: [...OFFICER, 'payroll.runs.approve', 'payroll.overtime.approve'],
  admin: ALL,
};

/**
 * An amount of money: a number (or numeric text) of 0 or more with at most two decimals. Text
 * with grouping such as "1,500,000" is refused rather than misread.
 */
export const money = (label = 'amount') =>
  z
    .union(
      [
        z.number(),
        z
          .string()
          .trim()
          .regex(/^\d+(\.\d+)?$/, `must be a plain number`),
      ],
      {
        error: `must be a number`,
      },
    )
    .transform(Number)
    .refine(Number.isFinite, 'must be a number')
    .refine((value) => value >= 0, `must not be negative (a ${label} is 0 or more)`)
    .refine((value) => Math.round(value * 100) === value * 100, 'must have at most two decimals');

/** Whole shillings for TZS; cents allowed in other currencies. */
export function checkWhole(currency: string, amount: number, name: string): string | null {
  return currency === 'TZS' && !Number.isInteger(amount)
    ? `The field "${name}" must be whole shillings for TZS.`
    : null;
}

export interface StructureRecord {
  id: string;
  org_id: string;
  employee_id: string;
  employee_name: string | null;
  base_salary: number;
  currency: Currency;
  frequency: Frequency;
  bank_name: string | null;
  bank_account: string | null;
  effective_date: string | null;
  is_active: boolean;
  created_at: string;
}

export interface ComponentRecord extends PayComponent {
  id: string;
  org_id: string;
  structure_id: string;
  created_at: string;
}

export interface RunRecord {
  id: string;
  org_id: string;
  period_start: string;
  period_end: string;
  frequency: Frequency;
  notes: string | null;
  currency: Currency;
  employee_count: number;
  total_gross: number;
  total_deductions: number;
  total_net: number;
  status: (typeof RUN_STATUSES)[number];
  created_by: string;
  created_at: string;
  approved_at: string | null;
}

export interface PayslipRecord {
  id: string;
  org_id: string;
  run_id: string;
  employee_id: string;
  employee_name: string | null;
  currency: Currency;
  base_salary: number;
  gross_salary: number;
  paye: number;
  nssf: number;
  nhif: number;
  loan_deduction: number;
  loan_repayments: { id: string; amount: number }[];
  overtime_ids: string[];
  net_salary: number;
  earnings: { name: string; amount: number }[];
  deductions: { name: string; amount: number }[];
}

export interface LoanRecord {
  id: string;
  org_id: string;
  employee_id: string;
  employee_name: string | null;
  principal: number;
  balance: number;
  monthly_deduction: number;
  currency: Currency;
  start_date: string | null;
  notes: string | null;
  status: (typeof LOAN_STATUSES)[number];
  created_at: string;
}

export interface OvertimeRecord {
  id: string;
  org_id: string;
  employee_id: string;
  employee_name: string | null;
  date: string;
  hours: number;
  rate_per_hour: number;
  currency: Currency;
  notes: string | null;
  status: (typeof OVERTIME_STATUSES)[number];
  created_at: string;
}

export const structures = (ctx: ServiceContext) =>
  ctx.store.collection<StructureRecord>('payroll_structures', {
    indexes: [['org_id', 'employee_id']],
    nocase: ['employee_id'],
  });
export const components = (ctx: ServiceContext) =>
  ctx.store.collection<ComponentRecord>('payroll_components', {
    indexes: [['structure_id', 'created_at']],
  });
export const runs = (ctx: ServiceContext) =>
  ctx.store.collection<RunRecord>('payroll_runs', { indexes: [['org_id', 'period_start']] });
export const payslips = (ctx: ServiceContext) =>
  ctx.store.collection<PayslipRecord>('payroll_payslips', {
    indexes: [
      ['run_id', 'employee_id'],
      ['org_id', 'employee_id'],
    ],
  });
export const loans = (ctx: ServiceContext) =>
  ctx.store.collection<LoanRecord>('payroll_loans', {
    indexes: [
      ['org_id', 'created_at'],
      ['org_id', 'employee_id'],
    ],
    nocase: ['employee_id'],
  });
export const overtime = (ctx: ServiceContext) =>
  ctx.store.collection<OvertimeRecord>('payroll_overtime', {
    indexes: [
      ['org_id', 'date'],
      ['org_id', 'employee_id'],
    ],
    nocase: ['employee_id'],
  });

const withoutOrg = <T extends { org_id: string }>({ org_id: _org, ...rest }: T) => rest;

export function structureView(ctx: ServiceContext, structure: StructureRecord) {
  return {
    ...withoutOrg(structure),
    components: components(ctx)
      .where({ structure_id: structure.id }, { orderBy: ['created_at'] })
      .map(({ org_id: _org, structure_id: _s, ...rest }) => rest),
  };
}

export function runView(run: RunRecord) {
  const { org_id: _org, created_by: _by, ...rest } = run;
  return rest;
}

export function payslipView(ctx: ServiceContext, slip: PayslipRecord) {
  const run = runs(ctx).get(slip.run_id);
  const { org_id: _org, loan_repayments: _l, overtime_ids: _o, ...rest } = slip;
  return { ...rest, period_start: run?.period_start ?? null, period_end: run?.period_end ?? null };
}

export const loanView = withoutOrg<LoanRecord>;
export const overtimeView = withoutOrg<OvertimeRecord>;
