import type { PermissionDef, RolePreset } from '../shared/modulePermissions';

export const CURRENCIES = ['TZS', 'USD', 'KES', 'UGX'] as const;
export const LOAN_CURRENCIES = ['TZS', 'USD', 'KES'] as const;
export const FREQUENCIES = ['monthly', 'weekly', 'bi_weekly', 'daily'] as const;
export const COMPONENT_TYPES = ['allowance', 'deduction', 'bonus'] as const;
export const LOAN_STATUSES = ['active', 'completed', 'defaulted', 'pending'] as const;
export const OVERTIME_STATUSES = ['pending', 'approved', 'rejected', 'paid'] as const;
export const RUN_STATUSES = ['draft', 'processing', 'completed', 'cancelled'] as const;

export interface SalaryComponent {
  id: string;
  name: string;
  component_type: string;
  amount: number;
  is_percentage: boolean;
}

export interface SalaryStructure {
  id: string;
  employee_id: string;
  employee_name: string | null;
  base_salary: number;
  currency: string;
  frequency: string;
  bank_name: string | null;
  bank_account: string | null;
  effective_date: string | null;
  is_active?: boolean;
  components: SalaryComponent[];
}

export interface PayrollRun {
  id: string;
  period_start: string;
  period_end: string;
  frequency: string;
  notes: string | null;
  employee_count: number;
  total_gross: number;
  total_deductions: number;
  total_net: number;
  status: string;
}

export interface PayLine {
  name: string;
  amount: number;
}

export interface Payslip {
  id: string;
  employee_id: string;
  employee_name: string | null;
  base_salary: number;
  gross_salary: number;
  paye: number;
  nssf: number;
  nhif: number;
  loan_deduction: number;
  net_salary: number;
  earnings?: PayLine[];
  deductions?: PayLine[];
  period_start?: string | null;
  period_end?: string | null;
}

export interface Loan {
  id: string;
  employee_id: string;
  employee_name: string | null;
  principal: number;
  balance?: number | null;
  monthly_deduction: number;
  currency: string;
  start_date: string | null;
  notes: string | null;
  status: string;
}

export interface OvertimeEntry {
  id: string;
  employee_id: string;
  employee_name: string | null;
  date: string | null;
  hours: number;
  rate_per_hour: number;
  currency: string;
  notes: string | null;
  status?: string | null;
}

export const PAYROLL_PERMISSIONS: readonly PermissionDef[] = [
  { key: 'payroll.salary.read', label: 'View Salaries', group: 'Salary' },
  { key: 'payroll.salary.write', label: 'Manage Salaries', group: 'Salary' },
  { key: 'payroll.runs.read', label: 'View Payroll Runs', group: 'Payroll' },
  { key: 'payroll.runs.write', label: 'Run Payroll', group: 'Payroll' },
  { key: 'payroll.runs.approve', label: 'Approve Payroll', group: 'Payroll' },
  { key: 'payroll.payslips.read', label: 'View Payslips', group: 'Payslips' },
  { key: 'payroll.loans.read', label: 'View Loans', group: 'Loans' },
  { key: 'payroll.loans.write', label: 'Manage Loans', group: 'Loans' },
  { key: 'payroll.overtime.read', label: 'View Overtime', group: 'Overtime' },
  { key: 'payroll.overtime.write', label: 'Log Overtime', group: 'Overtime' },
  { key: 'payroll.overtime.approve', label: 'Approve Overtime', group: 'Overtime' },
  { key: 'payroll.settings.manage', label: 'Manage Settings', group: 'Administration' },
  { key: 'payroll.staff.manage', label: 'Manage Staff', group: 'Administration' },
];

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

export const PAYROLL_PRESETS: readonly RolePreset[] = [
  { key: 'viewer', label: 'Viewer', description: 'Read-only access', permissions: VIEWER },
  {
    key: 'payroll_officer',
    label: 'Payroll Officer',
    description: 'Manage salaries, run payroll, manage loans',
    permissions: OFFICER,
  },
  {
    key: 'payroll_manager',
    label: 'Payroll Manager',
    description: 'Officer + approve payroll runs',
    permissions: [...OFFICER, 'payroll.runs.approve', 'payroll.overtime.approve'],
  },
  {
    key: 'admin',
    label: 'Admin',
    description: 'Full access including settings',
    permissions: PAYROLL_PERMISSIONS.map((def) => def.key),
  },
];
