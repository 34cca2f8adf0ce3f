import { useCallback, useState, type ReactNode } from 'react';
import { TabBar } from '../../core/components/TabBar';
import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { SmallButton } from '../shared/RowActions';
import { money } from './amounts';
import { payrollApi } from './api';
import { AddButton } from '../shared/AddButton';
import { ListState } from '../shared/ListState';
import { EmployeeCell } from './listParts';
import { LoanForm, OvertimeForm } from './LoanForms';
import { LOAN_STATUSES, OVERTIME_STATUSES } from './types';
import { useLoadedList } from '../shared/useLoadedList';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

/** The status filter chips ("all" first), with the list's own buttons on the right. */
function StatusBar({
  values,
  value,
  onChange,
  children,
}: {
  values: readonly string[];
  value: string;
  onChange: (value: string) => void;
  children: ReactNode;
}) {
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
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
      {children}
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
  const [creating, setCreating] = useState(false);
  const load = useCallback(
    () => payrollApi.listLoans(orgId, status === 'all' ? '' : status),
    [orgId, status],
  );
  const { list: loans, reload } = useLoadedList(load, 'Payroll', 'loans');

  return (
    <>
      <StatusBar values={LOAN_STATUSES} value={status} onChange={setStatus}>
        {can('payroll.loans.write') && (
          <AddButton
            label="New Loan"
            onClick={() => {
              setCreating(true);
            }}
          />
        )}
      </StatusBar>
      <ListState items={loans} loading="Loading loans..." empty="No loans found">
        {(shown) => (
          <DataTable
            headings={['Employee', 'Principal', 'Balance', 'Monthly', 'Start Date', 'Status']}
          >
            {shown.map((loan) => (
              <tr key={loan.id} className="border-t">
                <EmployeeCell name={loan.employee_name} id={loan.employee_id} />
                <td className={cellClass}>{money(loan.principal, loan.currency)}</td>
                <td className={cellClass}>
                  {money(loan.balance ?? loan.principal, loan.currency)}
                </td>
                <td className={cellClass}>{money(loan.monthly_deduction, loan.currency)}</td>
                <td className={cellClass}>{loan.start_date ?? '—'}</td>
                <td className={`${cellClass} capitalize`}>{loan.status}</td>
              </tr>
            ))}
          </DataTable>
        )}
      </ListState>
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
  const [creating, setCreating] = useState(false);
  const load = useCallback(
    () => payrollApi.listOvertime(orgId, status === 'all' ? '' : status),
    [orgId, status],
  );
  const { list: entries, reload } = useLoadedList(load, 'Payroll', 'overtime');
  const approver = can('payroll.overtime.approve');

  return (
    <>
      <StatusBar values={OVERTIME_STATUSES} value={status} onChange={setStatus}>
        {can('payroll.overtime.write') && (
          <AddButton
            label="Log Overtime"
            onClick={() => {
              setCreating(true);
            }}
          />
        )}
      </StatusBar>
      <ListState items={entries} loading="Loading overtime..." empty="No overtime records found">
        {(shown) => (
          <DataTable
            headings={['Employee', 'Date', 'Hours', 'Rate/Hr', 'Total', 'Status', 'Action']}
          >
            {shown.map((entry) => {
              const entryStatus = entry.status ?? 'pending';
              return (
                <tr key={entry.id} className="border-t">
                  <EmployeeCell name={entry.employee_name} id={entry.employee_id} />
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
      </ListState>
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
