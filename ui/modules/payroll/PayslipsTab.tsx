import { useEffect, useState } from 'react';
import { SelectDropdown } from '../shared/SelectDropdown';
import { money } from './amounts';
import { payrollApi } from './api';
import { PayslipTable } from './PayslipTable';
import { period } from './runRules';
import type { PayrollRun, Payslip } from './types';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

/** One run's payslips at a time, with a payslip's detail. */
export function PayslipsTab({ orgId, can }: Props) {
  const allowed = can('payroll.payslips.read');
  const [runs, setRuns] = useState<PayrollRun[]>([]);
  const [chosen, setChosen] = useState('');
  const [slips, setSlips] = useState<{ runId: string; list: Payslip[] } | null>(null);
  const [detail, setDetail] = useState<Payslip | null>(null);

  useEffect(() => {
    if (!allowed) return;
    payrollApi
      .listRuns(orgId)
      .then(setRuns)
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load runs:', error);
      });
  }, [orgId, allowed]);

  const runId = chosen || (runs[0]?.id ?? '');
  useEffect(() => {
    if (runId === '') return;
    let alive = true;
    payrollApi
      .listPayslips(orgId, runId)
      .then((list) => {
        if (alive) setSlips({ runId, list });
      })
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load payslips:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId, runId]);

  if (!allowed) {
    return (
      <p className="text-sm text-muted-foreground">
        You don&apos;t have permission to view payslips.
      </p>
    );
  }
  const run = runs.find((one) => one.id === runId);
  const list = slips?.runId === runId ? slips.list : [];

  const toggle = (slip: Payslip) => {
    if (detail?.id === slip.id) {
      setDetail(null);
      return;
    }
    setDetail(slip);
    payrollApi
      .getPayslip(orgId, slip.id)
      .then((full) => {
        if (full !== undefined) setDetail((current) => (current?.id === slip.id ? full : current));
      })
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load the payslip:', error);
      });
  };

  return (
    <div className="flex flex-col gap-3">
      <h2 className="text-lg font-semibold">Payslips</h2>
      {runs.length === 0 ? (
        <p className="p-6 text-center text-sm text-muted-foreground">
          No payroll runs found. Go to &apos;Run Payroll&apos; to create one.
        </p>
      ) : (
        <>
          <div className="flex flex-wrap items-center gap-3">
            <SelectDropdown
              value={runId}
              onChange={(value) => {
                setChosen(value);
                setDetail(null);
              }}
              options={runs.map((one) => ({
                value: one.id,
                label: `${period(one)} (${one.status})`,
              }))}
              aria-label="Payroll run"
              className="w-80"
            />
            {run !== undefined && (
              <span className="text-sm text-muted-foreground">{`${run.status} · ${String(run.employee_count)} employees`}</span>
            )}
          </div>
          {list.length === 0 ? (
            <p className="p-6 text-center text-sm text-muted-foreground">
              No payslips generated for this run yet.
            </p>
          ) : (
            <PayslipTable payslips={list} openId={detail?.id ?? null} onToggle={toggle} />
          )}
          {detail !== null && run !== undefined && <PayslipDetail slip={detail} run={run} />}
        </>
      )}
    </div>
  );
}

function Line({ label, amount, sign }: { label: string; amount: number; sign: '+' | '-' | '' }) {
  return (
    <li className="flex justify-between gap-2">
      <span>{label}</span>
      <span>{`${sign}${sign === '' ? '' : ' '}${money(amount)}`}</span>
    </li>
  );
}

/** "Payslip Detail": earnings, deductions (statutory ones only when above 0) and net pay. */
function PayslipDetail({ slip, run }: { slip: Payslip; run: PayrollRun }) {
  const statutory = [
    ['PAYE', slip.paye],
    ['NSSF', slip.nssf],
    ['NHIF', slip.nhif],
    ['Loan Repayment', slip.loan_deduction],
  ] as const;
  return (
    <section
      className="flex flex-col gap-3 rounded-md border p-4 text-sm"
      aria-label="Payslip Detail"
    >
      <h3 className="font-semibold">Payslip Detail</h3>
      <p>
        <span className="font-medium">{slip.employee_name ?? slip.employee_id}</span>
        <span className="text-muted-foreground">{` · ${period(run)}`}</span>
      </p>
      <div className="grid gap-4 md:grid-cols-2">
        <div>
          <h4 className="mb-1 font-medium">Earnings</h4>
          <ul className="flex flex-col gap-1">
            <Line label="Base Salary" amount={slip.base_salary} sign="" />
            {(slip.earnings ?? []).map((line, index) => (
              <Line
                key={`${line.name}-${String(index)}`}
                label={line.name}
                amount={line.amount}
                sign="+"
              />
            ))}
            <li className="flex justify-between gap-2 border-t pt-1 font-medium">
              <span>Gross</span>
              <span>{money(slip.gross_salary)}</span>
            </li>
          </ul>
        </div>
        <div>
          <h4 className="mb-1 font-medium">Deductions</h4>
          <ul className="flex flex-col gap-1">
            {statutory
              .filter(([, amount]) => amount > 0)
              .map(([label, amount]) => (
                <Line key={label} label={label} amount={amount} sign="-" />
              ))}
            {(slip.deductions ?? []).map((line, index) => (
              <Line
                key={`${line.name}-${String(index)}`}
                label={line.name}
                amount={line.amount}
                sign="-"
              />
            ))}
          </ul>
        </div>
      </div>
      <p className="flex justify-between border-t pt-2 text-base font-semibold">
        <span>Net Pay</span>
        <span>{money(slip.net_salary)}</span>
      </p>
    </section>
  );
}
