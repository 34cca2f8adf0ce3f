import { Printer } from 'lucide-react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { money, percentLabel, rateBp, receiptLines, toMinor } from '../money';
import type { Receipt } from '../types';
import type { Outcome, TaxRule } from './useTill';

// On paper only the receipt is printed, on an 80 mm roll with no margins.
const PRINT_STYLE = `
@media print {
  body * { visibility: hidden !important; }
  .pos-receipt, .pos-receipt * { visibility: visible !important; }
  .pos-receipt { position: fixed; left: 0; top: 0; width: 80mm; padding: 4mm; color: #000; background: #fff; }
  .pos-receipt-actions { display: none !important; }
}
@page { size: 80mm auto; margin: 0 }
`;

/** "Cash", "Airtel money": the first underscore a space, the first letter capitalised. */
const methodLabel = (method: string) => {
  const text = method.replace('_', ' ');
  return text.charAt(0).toUpperCase() + text.slice(1);
};

const receiptDate = (iso: string) =>
  new Date(iso).toLocaleString('en-TZ', {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  });

interface Props {
  outcome: Outcome;
  /** The till's rule, for a receipt that does not say how it was taxed. */
  fallbackRule: TaxRule;
  onClose: () => void;
}

export function ReceiptView({ outcome, fallbackRule, onClose }: Props) {
  const { receipt } = outcome;
  return (
    <DialogFrame title="Receipt" onClose={onClose}>
      <style>{PRINT_STYLE}</style>
      {receipt === null ? (
        <p role="alert" className="text-sm">
          {`Sale completed: receipt #${outcome.receiptNumber}. ${outcome.receiptError ?? ''}`}
        </p>
      ) : (
        <ReceiptBody receipt={receipt} fallbackRule={fallbackRule} />
      )}
      <div className="pos-receipt-actions flex justify-end gap-2">
        {receipt !== null && (
          <button
            type="button"
            className="inline-flex items-center gap-1 rounded-md border px-3 py-2 text-sm"
            onClick={() => {
              window.print();
            }}
          >
            <Printer className="h-4 w-4" aria-hidden />
            Print
          </button>
        )}
        <button
          type="button"
          className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground"
          onClick={onClose}
        >
          New Sale
        </button>
      </div>
    </DialogFrame>
  );
}

export function ReceiptBody({
  receipt,
  fallbackRule,
}: {
  receipt: Receipt;
  fallbackRule: TaxRule;
}) {
  const bp = receipt.tax_rate === undefined ? fallbackRule.bp : rateBp(receipt.tax_rate);
  const inclusive = receipt.tax_inclusive ?? fallbackRule.inclusive;
  const lines = receiptLines(
    toMinor(receipt.subtotal),
    toMinor(receipt.discount_amount),
    bp,
    inclusive,
  );
  return (
    <div className="pos-receipt flex flex-col gap-2 font-mono text-xs" data-testid="receipt">
      <div className="text-center">
        <div className="text-sm font-semibold">{receipt.org_name}</div>
        <div>{`Receipt #${receipt.receipt_number}`}</div>
        <div>{`Cashier: ${receipt.cashier_name ?? ''}`}</div>
        <div>{receiptDate(receipt.created_at)}</div>
      </div>
      <table className="w-full">
        <tbody>
          {receipt.items.map((item, index) => (
            <tr key={`${item.name}-${String(index)}`}>
              <td>
                {item.name}
                <div className="text-muted-foreground">{`${String(item.quantity)} × ${money(toMinor(item.unit_price))}`}</div>
              </td>
              <td className="text-right align-top">{money(toMinor(item.total))}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <dl className="flex flex-col gap-0.5 border-t pt-1">
        {lines.map((line) => (
          <div
            key={line.label}
            className={`flex justify-between ${line.kind === 'total' ? 'font-semibold' : ''}`}
          >
            <dt>{line.label}</dt>
            <dd>
              {line.kind === 'total'
                ? money(toMinor(receipt.total))
                : line.kind === 'discount'
                  ? `-${money(line.minor)}`
                  : money(line.minor)}
            </dd>
          </div>
        ))}
      </dl>
      <div className="border-t pt-1">
        <div className="font-semibold">Payments</div>
        {receipt.payments.map((payment, index) => (
          <div key={`${payment.method}-${String(index)}`} className="flex justify-between">
            <span>{methodLabel(payment.method)}</span>
            <span>{money(toMinor(payment.amount))}</span>
          </div>
        ))}
      </div>
      {bp > 0 && (
        <p className="text-center">
          {`${inclusive ? 'Prices are inclusive of' : 'Prices are exclusive of'} ${percentLabel(bp)}% VAT`}
        </p>
      )}
    </div>
  );
}
