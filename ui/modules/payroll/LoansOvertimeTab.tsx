import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { DataTable } from '../shared/formParts';
import { cellClass, primaryButton } from '../shared/formStyles';
import { SmallButton } from '../shared/RowActions';
import { money } from './amounts';
import { payrollApi } from './api';
import { LoanForm, OvertimeForm } from './LoanForms';
import { LOAN_STATUSES, OVERTIME_STATUSES, type Loan, type OvertimeEntry } from './types';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

function Chips({
  values,
  value,
  onChange,
}: {
  values: readonly string[];
  value: string;
  onChange: (value: string) => void;
}) {
  return (
    <div className="flex flex-wrap gap-1" role="group" aria-label="Status filter">
      {['all', ...values].map((status) => (
        <button
          key={status}
          type="button"
          aria-pressed={value === status}
          className={`rounded-full border px-3 py-0.5 text-xs capitalize ${value === status ? 'bg-primary text-primary-foreground' : 'hover:bg-muted'}`}
          onClick={() => {
            onChange(status);
          }}
        >
          {status}
        </button>
      ))}
    </div>
  );
}

/** Loans repaid by deduction, and overtime with its approval. */
export function LoansOvertimeTab({ orgId, can }: Props) {
  const both = can('payroll.loans.read') && can('payroll.overtime.read');
  const [section, setSection] = useState<'loans' | 'overtime'>(
    can('payroll.loans.read') ? 'loans' : 'overtime',
  );
  return (
    <div className="flex flex-col gap-3">
      {both && (
        <TabBar
          variant="pill"
          label="Loans and overtime"
          tabs={[
            { key: 'loans' as const, label: 'Loans' },
            { key: 'overtime' as const, label: 'Overtime' },
          ]}
          active={section}
          onSelect={setSection}
        />
      )}
      {section === 'loans' ? (
        <Loans orgId={orgId} can={can} />
      ) : (
        <Overtime orgId={orgId} can={can} />
      )}
    </div>
  );
}

function Loans({ orgId, can }: Props) {
  const [status, setStatus] = useState('all');
  const [loans, setLoans] = useState<Loan[] | null>(null);
  const [creating, setCreating] = useState(false);
  const reload = useCallback(() => {
    payrollApi
      .listLoans(orgId, status === 'all' ? '' : status)
      .then(setLoans)
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load loans:', error);
        setLoans((current) => current ?? []);
      });
  }, [orgId, status]);
  useEffect(reload, [reload]);

  return (
    <>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <Chips values={LOAN_STATUSES} value={status} onChange={setStatus} />
        {can('payroll.loans.write') && (
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setCreating(true);
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            New Loan
          </button>
        )}
      </div>
      {loans === null ? (
        <p className="text-sm text-muted-foreground">Loading loans...</p>
      ) : loans.length === 0 ? (
        <p className="p-6 text-center text-sm text-muted-foreground">No loans found</p>
      ) : (
        <DataTable
          headings={['Employee', 'Principal', 'Balance', 'Monthly', 'Start Date', 'Status']}
        >
          {loans.map((loan) => (
            <tr key={loan.id} className="border-t">
              <td className={cellClass}>
                <div className="font-medium">{loan.employee_name ?? loan.employee_id}</div>
                <div className="text-xs text-muted-foreground">{loan.employee_id}</div>
              </td>
              <td className={cellClass}>{money(loan.principal, loan.currency)}</td>
              <td className={cellClass}>{money(loan.balance ?? loan.principal, loan.currency)}</td>
              <td className={cellClass}>{money(loan.monthly_deduction, loan.currency)}</td>
              <td className={cellClass}>{loan.start_date ?? '—'}</td>
              <td className={`${cellClass} capitalize`}>{loan.status}</td>
            </tr>
          ))}
        </DataTable>
      )}
      {creating && (
        <LoanForm
          orgId={orgId}
          onClose={() => {
            setCreating(false);
          }}
          onSaved={() => {
            setCreating(false);
            reload();
          }}
        />
      )}
    </>
  );
}

function Overtime({ orgId, can }: Props) {
  const [status, setStatus] = useState('all');
  const [entries, setEntries] = useState<OvertimeEntry[] | null>(null);
  const [creating, setCreating] = useState(false);
  const reload = useCallback(() => {
    payrollApi
      .listOvertime(orgId, status === 'all' ? '' : status)
      .then(setEntries)
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load overtime:', error);
        setEntries((current) => current ?? []);
      });
  }, [orgId, status]);
  useEffect(reload, [reload]);
  const approver = can('payroll.overtime.approve');

  return (
    <>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <Chips values={OVERTIME_STATUSES} value={status} onChange={setStatus} />
        {can('payroll.overtime.write') && (
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setCreating(true);
            }}
          >
            <Plus className="h-4 w-4" aria-hidden />
            Log Overtime
          </button>
        )}
      </div>
      {entries === null ? (
        <p className="text-sm text-muted-foreground">Loading overtime...</p>
      ) : entries.length === 0 ? (
        <p className="p-6 text-center text-sm text-muted-foreground">No overtime records found</p>
      ) : (
        <DataTable headings={['Employee', 'Date', 'Hours', 'Rate/Hr', 'Total', 'Status', 'Action']}>
          {entries.map((entry) => {
            const entryStatus = entry.status ?? 'pending';
            return (
              <tr key={entry.id} className="border-t">
                <td className={cellClass}>
                  <div className="font-medium">{entry.employee_name ?? entry.employee_id}</div>
                  <div className="text-xs text-muted-foreground">{entry.employee_id}</div>
                </td>
                <td className={cellClass}>{entry.date ?? '—'}</td>
                <td className={cellClass}>{entry.hours}</td>
                <td className={cellClass}>{money(entry.rate_per_hour, entry.currency)}</td>
                <td className={cellClass}>
                  {money(entry.hours * entry.rate_per_hour, entry.currency)}
                </td>
                <td className={`${cellClass} capitalize`}>{entryStatus}</td>
                <td className={cellClass}>
                  {entryStatus === 'pending' && approver && (
                    <SmallButton
                      tone="approve"
                      onClick={() => {
                        payrollApi
                          .approveOvertime(orgId, entry.id)
                          .then(reload)
                          .catch((error: unknown) => {
                            console.error('[Payroll] Failed to approve overtime:', error);
                          });
                      }}
                    >
                      Approve
                    </SmallButton>
                  )}
                </td>
              </tr>
            );
          })}
        </DataTable>
      )}
      {creating && (
        <OvertimeForm
          orgId={orgId}
          onClose={() => {
            setCreating(false);
          }}
          onSaved={() => {
            setCreating(false);
            reload();
          }}
        />
      )}
    </>
  );
}
