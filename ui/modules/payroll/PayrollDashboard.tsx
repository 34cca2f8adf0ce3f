import { useEffect, useState } from 'react';
import { Chip } from '../shared/Chip';
import { DataTable, StatCard } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { frequencyLabel, money } from './amounts';
import { payrollApi } from './api';
import { RUN_STATUS_LOOK, completedInYear, period } from './runRules';
import { RUN_STATUSES, type Loan, type PayrollRun, type SalaryStructure } from './types';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

interface Data {
  structures: SalaryStructure[];
  runs: PayrollRun[];
  loans: Loan[];
}

const emptyOnFailure = (what: string) => (error: unknown) => {
  console.error(`[Payroll] Failed to load ${what}:`, error);
  return [];
};

/** Counts, the last run and the recent runs. */
export function PayrollDashboard({ orgId, can }: Props) {
  const [data, setData] = useState<Data | null>(null);
  const canSalary = can('payroll.salary.read');
  const canRuns = can('payroll.runs.read');
  const canLoans = can('payroll.loans.read');
  useEffect(() => {
    let alive = true;
    void Promise.all([
      canSalary ? payrollApi.listStructures(orgId).catch(emptyOnFailure('structures')) : [],
      canRuns ? payrollApi.listRuns(orgId).catch(emptyOnFailure('runs')) : [],
      canLoans ? payrollApi.listLoans(orgId).catch(emptyOnFailure('loans')) : [],
    ]).then(([structures, runs, loans]) => {
      if (alive) setData({ structures, runs, loans });
    });
    return () => {
      alive = false;
    };
  }, [orgId, canSalary, canRuns, canLoans]);

  if (data === null) return <p className="text-sm text-muted-foreground">Loading dashboard...</p>;
  const { structures, runs, loans } = data;
  const last = runs[0];
  const active = structures.filter((one) => one.is_active !== false).length;

  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatCard
          label="Employees on Payroll"
          value={String(active)}
          caption="Active salary structures"
        />
        <StatCard
          label="Payroll Runs"
          value={String(completedInYear(runs, new Date().getFullYear()))}
          caption="Completed this year"
        />
        <StatCard
          label="Last Payroll Net"
          value={last === undefined ? '—' : money(last.total_net)}
          caption={last === undefined ? 'No runs yet' : `${String(last.employee_count)} employees`}
        />
        <StatCard
          label="Active Loans"
          value={String(loans.filter((loan) => loan.status === 'active').length)}
          caption="Currently outstanding"
        />
      </div>
      {last !== undefined && (
        <div className="grid gap-3 md:grid-cols-2">
          <section className="rounded-md border p-3">
            <h3 className="mb-2 font-semibold">Run Status Breakdown</h3>
            <ul className="grid grid-cols-2 gap-1 text-sm">
              {RUN_STATUSES.map((status) => (
                <li key={status} className="flex justify-between gap-2">
                  <span className="capitalize">{status}</span>
                  <span>{runs.filter((run) => run.status === status).length}</span>
                </li>
              ))}
            </ul>
          </section>
          <section className="rounded-md border p-3">
            <h3 className="mb-2 font-semibold">Last Run Summary</h3>
            <dl className="grid grid-cols-2 gap-1 text-sm">
              <dt className="text-muted-foreground">Period</dt>
              <dd>{period(last)}</dd>
              <dt className="text-muted-foreground">Employees</dt>
              <dd>{last.employee_count}</dd>
              <dt className="text-muted-foreground">Total Gross</dt>
              <dd>{money(last.total_gross)}</dd>
              <dt className="text-muted-foreground">Total Deductions</dt>
              <dd>{money(last.total_deductions)}</dd>
              <dt className="text-muted-foreground">Net Pay</dt>
              <dd className="font-semibold">{money(last.total_net)}</dd>
            </dl>
          </section>
        </div>
      )}
      <section className="flex flex-col gap-2">
        <h3 className="font-semibold">Recent Payroll Runs</h3>
        {runs.length === 0 ? (
          <p className="text-sm text-muted-foreground">No payroll runs yet</p>
        ) : (
          <DataTable headings={['Period', 'Frequency', 'Employees', 'Gross', 'Net', 'Status']}>
            {runs.slice(0, 8).map((run) => (
              <tr key={run.id} className="border-t">
                <td className={cellClass}>{period(run)}</td>
                <td className={cellClass}>{frequencyLabel(run.frequency)}</td>
                <td className={cellClass}>{run.employee_count}</td>
                <td className={cellClass}>{money(run.total_gross)}</td>
                <td className={cellClass}>{money(run.total_net)}</td>
                <td className={cellClass}>
                  <Chip look={RUN_STATUS_LOOK[run.status]}>{run.status}</Chip>
                </td>
              </tr>
            ))}
          </DataTable>
        )}
      </section>
    </div>
  );
}
