import { payrollClient, pathOf, queryString, type ModuleClient } from '../shared/moduleClient';
import { staffOf } from '../shared/modulePermissions';
import type { Loan, OvertimeEntry, PayrollRun, Payslip, SalaryStructure } from './types';

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export interface NewStructure {
  employee_id: string;
  employee_name?: string;
  base_salary: number;
  currency: string;
  frequency: string;
  bank_name?: string;
  bank_account?: string;
  effective_date?: string;
}

export interface NewComponent {
  name: string;
  component_type: string;
  amount: number;
  is_percentage: boolean;
}

export interface NewRun {
  period_start: string;
  period_end: string;
  frequency: string;
  notes?: string;
}

export interface NewLoan {
  employee_id: string;
  employee_name?: string;
  principal: number;
  currency: string;
  monthly_deduction: number;
  start_date?: string;
  notes?: string;
}

export interface NewOvertime {
  employee_id: string;
  employee_name?: string;
  hours: number;
  rate_per_hour: number;
  currency: string;
  date?: string;
  notes?: string;
}

/** The payroll service's calls, scoped by organisation. */
export function createPayrollApi(client: ModuleClient = payrollClient) {
  return {
    listStructures: async (orgId: string, employeeId = '') =>
      list<SalaryStructure>(
        await client.get(
          orgId,
          `/salary-structures${queryString({ employee_id: employeeId }, { dropEmpty: true })}`,
        ),
      ),
    getStructure: (orgId: string, id: string) =>
      client.get<SalaryStructure>(orgId, pathOf`/salary-structures/${id}`),
    createStructure: (orgId: string, input: NewStructure) =>
      client.post<SalaryStructure>(orgId, '/salary-structures', input),
    updateStructure: (orgId: string, id: string, input: Partial<NewStructure>) =>
      client.put(orgId, pathOf`/salary-structures/${id}`, input),
    addComponent: (orgId: string, structureId: string, input: NewComponent) =>
      client.post(orgId, pathOf`/salary-structures/${structureId}/components`, input),
    deleteComponent: (orgId: string, id: string) =>
      client.delete(orgId, pathOf`/salary-components/${id}`),
    listRuns: async (orgId: string) => list<PayrollRun>(await client.get(orgId, '/payroll-runs')),
    getRun: (orgId: string, id: string) =>
      client.get<PayrollRun>(orgId, pathOf`/payroll-runs/${id}`),
    createRun: (orgId: string, input: NewRun) =>
      client.post<PayrollRun>(orgId, '/payroll-runs', input),
    approveRun: (orgId: string, id: string) =>
      client.put(orgId, pathOf`/payroll-runs/${id}/approve`),
    cancelRun: (orgId: string, id: string) => client.put(orgId, pathOf`/payroll-runs/${id}/cancel`),
    listPayslips: async (orgId: string, runId: string) =>
      list<Payslip>(await client.get(orgId, pathOf`/payroll-runs/${runId}/payslips`)),
    getPayslip: (orgId: string, id: string) => client.get<Payslip>(orgId, pathOf`/payslips/${id}`),
    employeePayslips: async (orgId: string, employeeId: string) =>
      list<Payslip>(await client.get(orgId, pathOf`/employees/${employeeId}/payslips`)),
    listLoans: async (orgId: string, status = '') =>
      list<Loan>(await client.get(orgId, `/loans${queryString({ status }, { dropEmpty: true })}`)),
    createLoan: (orgId: string, input: NewLoan) => client.post<Loan>(orgId, '/loans', input),
    updateLoan: (orgId: string, id: string, input: Partial<NewLoan>) =>
      client.put(orgId, pathOf`/loans/${id}`, input),
    listOvertime: async (orgId: string, status = '') =>
      list<OvertimeEntry>(
        await client.get(orgId, `/overtime${queryString({ status }, { dropEmpty: true })}`),
      ),
    createOvertime: (orgId: string, input: NewOvertime) => client.post(orgId, '/overtime', input),
    approveOvertime: (orgId: string, id: string) =>
      client.put(orgId, pathOf`/overtime/${id}/approve`),
    listStaff: async (orgId: string) => staffOf(await client.get(orgId, '/staff'), 'payroll_role'),
    setStaffPermissions: (orgId: string, userId: string, permissions: string[]) =>
      client.put(orgId, pathOf`/staff/${userId}`, { permissions }),
    removeStaffAccess: (orgId: string, userId: string) =>
      client.delete(orgId, pathOf`/staff/${userId}`),
  };
}

export const payrollApi = createPayrollApi();
