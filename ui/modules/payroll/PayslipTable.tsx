import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { SmallButton } from '../shared/RowActions';
import { money } from './amounts';
import type { Payslip } from './types';

interface Props {
  payslips: Payslip[];
  /** The open payslip's id and the toggle, when the table offers details. */
  openId?: string | null;
  onToggle?: (payslip: Payslip) => void;
}

const AMOUNTS = ['base_salary', 'gross_salary', 'paye', 'nssf', 'nhif', 'loan_deduction'] as const;

/** A run's payslips, one row each, with the totals underneath. */
export function PayslipTable({ payslips, openId, onToggle }: Props) {
  const total = (key: (typeof AMOUNTS)[number] | 'net_salary') =>
    payslips.reduce((sum, slip) => sum + (Number.isFinite(slip[key]) ? slip[key] : 0), 0);
  return (
    <DataTable
      headings={[
        'Employee',
        'Base',
        'Gross',
        'PAYE',
        'NSSF',
        'NHIF',
        'Loans',
        'Net',
        ...(onToggle ? ['Detail'] : []),
      ]}
    >
      {payslips.map((slip) => (
        <tr key={slip.id} className="border-t" data-testid="payslip-row">
          <td className={cellClass}>
            <div className="font-medium">{slip.employee_name ?? slip.employee_id}</div>
            <div className="text-xs text-muted-foreground">{slip.employee_id}</div>
          </td>
          {AMOUNTS.map((key) => (
            <td key={key} className={cellClass}>
              {money(slip[key])}
            </td>
          ))}
          <td className={`${cellClass} font-semibold`} data-testid="payslip-net">
            {money(slip.net_salary)}
          </td>
          {onToggle && (
            <td className={cellClass}>
              <SmallButton
                onClick={() => {
                  onToggle(slip);
                }}
              >
                {openId === slip.id ? 'Close' : 'View'}
              </SmallButton>
            </td>
          )}
        </tr>
      ))}
      {payslips.length > 1 && (
        <tr className="border-t bg-muted/30 font-medium">
          <td className={cellClass}>Total</td>
          {AMOUNTS.map((key) => (
            <td key={key} className={cellClass}>
              {money(total(key))}
            </td>
          ))}
          <td className={cellClass} data-testid="payslips-total-net">
            {money(total('net_salary'))}
          </td>
          {onToggle && <td />}
        </tr>
      )}
    </DataTable>
  );
}
