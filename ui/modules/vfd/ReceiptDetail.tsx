import { CheckCircle2, Printer } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { vfdApi } from './api';
import { SyncedBadge } from './Badges';
import { buttonClass } from './styles';
import { quantityText, receiptAmount } from './figures';
import { PrintableReceipt } from './PrintableReceipt';
import { printReceipt } from './printing';
import type { Receipt } from './types';

interface Props {
  orgId: string;
  receiptId: string;
  onBack: () => void;
}

const orDash = (value: string | undefined): string =>
  value === undefined || value.trim() === '' ? '—' : value;

const money = (value: Receipt['total_tax']): string =>
  value === undefined || value === null || value === '' ? '—' : `${receiptAmount(value)} TZS`;

function Section({ title, rows }: { title: string; rows: [string, ReactNode][] }) {
  return (
    <section className="rounded-lg border bg-card p-4">
      <h2 className="mb-2 text-sm font-semibold">{title}</h2>
      <dl className="grid grid-cols-[8rem_1fr] gap-x-3 gap-y-1 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="contents">
            <dt className="text-muted-foreground">{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

/** One stored receipt: its issuer, buyer, figures and items; print it, or mark it synced. */
export function ReceiptDetail({ orgId, receiptId, onBack }: Props) {
  const [receipt, setReceipt] = useState<Receipt | null>(null);
  const [printing, setPrinting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const paper = useRef<HTMLDivElement>(null);

  const reload = useCallback(() => {
    vfdApi
      .getReceipt(orgId, receiptId)
      .then(setReceipt)
      .catch((failure: unknown) => {
        console.error('[VFD] Failed to load receipt:', failure);
      });
  }, [orgId, receiptId]);
  useEffect(reload, [reload]);

  const markSynced = () => {
    setError(null);
    vfdApi
      .markReceiptSynced(orgId, receiptId)
      .then(reload)
      .catch((failure: unknown) => {
        setError(failure instanceof Error ? failure.message : 'Failed to mark the receipt synced');
      });
  };

  const back = (
    <button type="button" className={`${buttonClass.link} self-start`} onClick={onBack}>
      ← Receipts
    </button>
  );
  if (receipt === null) {
    return (
      <div className="flex flex-col gap-4 p-4">
        {back}
        <p className="text-sm text-muted-foreground">Loading...</p>
      </div>
    );
  }
  const title = `Receipt ${receipt.receipt_no ?? receiptId.slice(0, 8)}`;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-auto p-4">
      {back}
      <header className="flex flex-wrap items-center gap-3">
        <h1 className="flex-1 text-xl font-semibold">{title}</h1>
        <button
          type="button"
          className={buttonClass.secondary}
          onClick={() => {
            setPrinting(true);
          }}
        >
          <Printer className="h-4 w-4" aria-hidden />
          Print VFD Receipt
        </button>
        {receipt.synced !== true && (
          <button type="button" className={buttonClass.primary} onClick={markSynced}>
            <CheckCircle2 className="h-4 w-4" aria-hidden />
            Mark Synced
          </button>
        )}
      </header>
      {error !== null && (
        <p role="alert" className="text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      <div className="grid gap-3 md:grid-cols-3">
        <Section
          title="Supplier"
          rows={[
            ['Name', orDash(receipt.supplier_name)],
            ['TIN', orDash(receipt.tin)],
            ['VRN', orDash(receipt.vrn)],
            ['Tax Office', orDash(receipt.tax_office)],
            ['Mobile', orDash(receipt.mobile)],
            ['UIN', orDash(receipt.uin)],
          ]}
        />
        <Section
          title="Customer"
          rows={[
            ['Name', orDash(receipt.customer_name)],
            ['ID Type', orDash(receipt.customer_id_type)],
            ['ID', orDash(receipt.customer_id)],
          ]}
        />
        <Section
          title="Receipt Details"
          rows={[
            ['Receipt No', orDash(receipt.receipt_no)],
            ['Date', orDash(receipt.receipt_date)],
            ['Time', orDash(receipt.receipt_time)],
            ['Z-Number', orDash(receipt.z_number)],
            ['Synced', <SyncedBadge key="synced" synced={receipt.synced} />],
          ]}
        />
      </div>
      {receipt.items.length > 0 && (
        <section className="rounded-lg border bg-card p-4">
          <h2 className="mb-2 text-sm font-semibold">Items</h2>
          <table className="w-full text-sm">
            <thead className="text-xs text-muted-foreground">
              <tr>
                <th className="py-1 text-left">Description</th>
                <th className="py-1 text-right">Qty</th>
                <th className="py-1 text-right">Amount</th>
              </tr>
            </thead>
            <tbody>
              {receipt.items.map((item, index) => (
                <tr key={String(item.id ?? index)} className="border-t">
                  <td className="py-1">{orDash(item.description)}</td>
                  <td className="py-1 text-right tabular-nums">{quantityText(item.qty)}</td>
                  <td className="py-1 text-right tabular-nums">{receiptAmount(item.amount)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>
      )}
      <Section
        title="Totals"
        rows={[
          ['Excl. Tax', money(receipt.total_excl_of_tax)],
          ['Tax', money(receipt.total_tax)],
          ['Incl. Tax', money(receipt.total_incl_of_tax)],
        ]}
      />
      {printing && (
        <DialogFrame
          title="VFD Receipt"
          onClose={() => {
            setPrinting(false);
          }}
        >
          <button
            type="button"
            className={`${buttonClass.primary} self-end`}
            onClick={() => {
              if (paper.current !== null) printReceipt(paper.current);
            }}
          >
            <Printer className="h-4 w-4" aria-hidden />
            Print
          </button>
          <div className="max-h-[60vh] overflow-auto rounded-md border bg-white p-3">
            <PrintableReceipt ref={paper} receipt={receipt} />
          </div>
        </DialogFrame>
      )}
    </div>
  );
}
