import { Lock, ScanLine } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { vfdApi } from './api';
import { SyncedBadge } from './Badges';
import { buttonClass, cell } from './styles';
import { receiptAmount } from './figures';
import { RowLink } from './RowLink';
import { ScanningSession } from './ScanningSession';
import type { Receipt, VatReturn } from './types';

interface Props {
  orgId: string;
  sessionId: string;
  sessionName: string;
  onBack: () => void;
  onOpen: (receipt: Receipt) => void;
}

const orDash = (value: string | undefined): string =>
  value === undefined || value.trim() === '' ? '—' : value;

/** The receipts of one return, with the scanning session unless the return is locked. */
export function ReceiptsList({ orgId, sessionId, sessionName, onBack, onOpen }: Props) {
  const [entry, setEntry] = useState<VatReturn | null>(null);
  const [list, setList] = useState<Receipt[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [scanning, setScanning] = useState(false);

  const reload = useCallback(() => {
    vfdApi
      .listReceipts(orgId, sessionId)
      .then((answer) => {
        setList(answer.receipts);
      })
      .catch((failure: unknown) => {
        console.error('[VFD] Failed to load receipts:', failure);
      });
  }, [orgId, sessionId]);

  useEffect(() => {
    reload();
    vfdApi
      .getReturnSession(orgId, sessionId)
      .then(setEntry)
      .catch((failure: unknown) => {
        console.error('[VFD] Failed to load the VAT return:', failure);
      });
  }, [orgId, sessionId, reload]);

  // Until the return is known, it is treated as locked: nothing is offered that it might refuse.
  const locked = entry === null || entry.locked === true;

  const remove = (receipt: Receipt) => {
    if (receipt.id === undefined) return;
    if (!window.confirm(`Delete receipt ${receipt.receipt_no ?? ''}?`)) return;
    setError(null);
    vfdApi
      .deleteReceipt(orgId, receipt.id)
      .then(reload)
      .catch((failure: unknown) => {
        setError(failure instanceof Error ? failure.message : 'Failed to delete receipt');
      });
  };

  const headings = [
    'Receipt No',
    'Supplier',
    'Date',
    'Incl. Tax',
    'Synced',
    ...(locked ? [] : ['Actions']),
  ];
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <button type="button" className={`${buttonClass.link} self-start`} onClick={onBack}>
        ← VAT Returns
      </button>
      <header className="flex items-center justify-between gap-3">
        <h1 className="flex items-center gap-2 text-xl font-semibold">
          {entry?.name ?? sessionName}
          {entry?.locked === true && (
            <span className="inline-flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs font-medium text-muted-foreground">
              <Lock className="h-3 w-3" aria-hidden />
              Locked
            </span>
          )}
        </h1>
        {!locked && (
          <button
            type="button"
            className={buttonClass.primary}
            onClick={() => {
              setScanning(true);
            }}
          >
            <ScanLine className="h-4 w-4" aria-hidden />
            Scan Receipt
          </button>
        )}
      </header>
      {error !== null && (
        <p role="alert" className="text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      <div className="min-h-0 flex-1 overflow-auto rounded-md border">
        {list === null ? (
          <p className="p-6 text-center text-sm text-muted-foreground">Loading...</p>
        ) : list.length === 0 ? (
          <p className="p-6 text-center text-sm text-muted-foreground">No receipts yet</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="bg-muted/50 text-xs text-muted-foreground">
              <tr>
                {headings.map((heading) => (
                  <th key={heading} className={cell}>
                    {heading}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {list.map((receipt, index) => (
                <tr
                  key={receipt.id ?? index}
                  className="cursor-pointer border-t hover:bg-muted/40"
                  onClick={() => {
                    onOpen(receipt);
                  }}
                >
                  <td className={`${cell} font-medium`}>{orDash(receipt.receipt_no)}</td>
                  <td className={cell}>{orDash(receipt.supplier_name)}</td>
                  <td className={cell}>{orDash(receipt.receipt_date)}</td>
                  <td className={`${cell} tabular-nums`}>
                    {`${receiptAmount(receipt.total_incl_of_tax)} TZS`}
                  </td>
                  <td className={cell}>
                    <SyncedBadge synced={receipt.synced} />
                  </td>
                  {!locked && (
                    <td className={cell}>
                      <RowLink
                        tone="danger"
                        onClick={() => {
                          remove(receipt);
                        }}
                      >
                        Delete
                      </RowLink>
                    </td>
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {scanning && (
        <ScanningSession
          orgId={orgId}
          sessionId={sessionId}
          onSaved={reload}
          onClose={() => {
            setScanning(false);
          }}
        />
      )}
    </div>
  );
}
