import { FileSpreadsheet, FileText, Plus, ScanLine } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { amountOf } from '../shared/format';
import { vfdApi } from './api';
import { StatusBadge } from './Badges';
import { buttonClass } from './styles';
import { receiptAmount, syncedShare } from './figures';
import { RETURN_TYPE_LABELS, type VatReturn, type VfdDashboard as Dashboard } from './types';

interface Props {
  orgId: string;
  onReturns: () => void;
  onOpenReturn: (entry: VatReturn) => void;
}

function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-1 rounded-lg border bg-card p-4" aria-label={title}>
      <h2 className="text-xs font-medium text-muted-foreground">{title}</h2>
      {children}
    </section>
  );
}

const typeLabel = (type: string): string =>
  (RETURN_TYPE_LABELS as Record<string, string>)[type] ?? type;

/** Totals, the synced share, returns by status and the five latest returns. */
export function VfdDashboard({ orgId, onReturns, onOpenReturn }: Props) {
  const [data, setData] = useState<{ board: Dashboard; recent: VatReturn[] } | null>(null);

  useEffect(() => {
    let alive = true;
    Promise.all([vfdApi.getDashboard(orgId), vfdApi.listReturnSessions(orgId, { limit: 5 })])
      .then(([board, recent]) => {
        if (alive) setData({ board, recent: recent.sessions.slice(0, 5) });
      })
      .catch((error: unknown) => {
        console.error('[VFD] Failed to load dashboard:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId]);

  const header = (
    <header className="flex flex-wrap items-center gap-3">
      <div className="flex-1">
        <h1 className="text-xl font-semibold">VFD Scanner</h1>
        <p className="text-sm text-muted-foreground">
          Tanzania Revenue Authority — VAT Return Management
        </p>
      </div>
      <button type="button" className={buttonClass.secondary} onClick={onReturns}>
        <FileText className="h-4 w-4" aria-hidden />
        VAT Returns
      </button>
      <button type="button" className={buttonClass.primary} onClick={onReturns}>
        <Plus className="h-4 w-4" aria-hidden />
        New Return
      </button>
    </header>
  );

  if (data === null) {
    return (
      <div className="flex flex-col gap-4 p-4">
        {header}
        <p className="text-sm text-muted-foreground">Loading dashboard...</p>
      </div>
    );
  }
  const { board, recent } = data;
  const share = syncedShare(board);
  const unsynced = amountOf(board.unsynced_receipts) ?? 0;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-auto p-4">
      {header}
      <div className="grid gap-3 md:grid-cols-3">
        <Card title="Total Revenue (Incl. Tax)">
          <p className="text-2xl font-semibold">{`${receiptAmount(board.total_incl_tax)} TZS`}</p>
          <p className="text-xs text-muted-foreground">
            {`Excl. Tax: ${receiptAmount(board.total_excl_tax)} · VAT: ${receiptAmount(board.total_tax_collected)}`}
          </p>
        </Card>
        <Card title="Receipts">
          <p className="text-2xl font-semibold">{String(board.total_receipts)}</p>
          <p className="text-xs text-muted-foreground">
            {`${String(board.synced_receipts)} synced`}
            {unsynced > 0 && (
              <span className="text-amber-600 dark:text-amber-400">{` · ${String(unsynced)} pending`}</span>
            )}
          </p>
          <div className="h-1.5 overflow-hidden rounded-full bg-muted" aria-hidden>
            <div className="h-full bg-green-600" style={{ width: `${String(share)}%` }} />
          </div>
          <p className="text-xs text-muted-foreground">{`${String(share)}% synced`}</p>
        </Card>
        <Card title="VAT Returns">
          <p className="text-2xl font-semibold">{String(board.total_sessions)}</p>
          <div className="flex flex-wrap gap-1">
            {Object.entries(board.sessions_by_status).map(([status, count]) => (
              <span key={status} className="inline-flex items-center gap-1 text-xs">
                <StatusBadge status={status} />
                {String(count)}
              </span>
            ))}
          </div>
        </Card>
      </div>
      <div className="grid gap-3 md:grid-cols-3">
        {(
          [
            ['Tax Exclusive Total', board.total_excl_tax],
            ['VAT Collected', board.total_tax_collected],
            ['Tax Inclusive Total', board.total_incl_tax],
          ] as const
        ).map(([title, value]) => (
          <Card key={title} title={title}>
            <p className="text-lg font-semibold">{`${receiptAmount(value)} TZS`}</p>
          </Card>
        ))}
      </div>
      <section className="rounded-lg border bg-card p-4">
        <div className="mb-2 flex items-center justify-between">
          <h2 className="font-medium">Recent VAT Returns</h2>
          <button type="button" className={buttonClass.link} onClick={onReturns}>
            View all
          </button>
        </div>
        {recent.length === 0 ? (
          <div className="flex flex-col items-center gap-2 py-6 text-center">
            <p className="font-medium">No VAT returns yet</p>
            <p className="text-sm text-muted-foreground">
              Create your first VAT return to start scanning receipts
            </p>
            <button type="button" className={buttonClass.primary} onClick={onReturns}>
              Create VAT Return
            </button>
          </div>
        ) : (
          <ul className="divide-y">
            {recent.map((entry) => (
              <li key={entry.id}>
                <button
                  type="button"
                  className="flex w-full items-center justify-between gap-3 py-2 text-left hover:bg-muted/40"
                  onClick={() => {
                    onOpenReturn(entry);
                  }}
                >
                  <span>
                    <span className="block text-sm font-medium">{entry.name}</span>
                    <span className="block text-xs text-muted-foreground">
                      {`${entry.start_date} — ${entry.end_date} · ${typeLabel(entry.return_session_type)}`}
                    </span>
                  </span>
                  <StatusBadge status={entry.status} />
                </button>
              </li>
            ))}
          </ul>
        )}
      </section>
      <div className="grid gap-3 md:grid-cols-2">
        {(
          [
            [ScanLine, 'Scan Receipts', 'Upload or paste TRA receipt QR codes'],
            [FileSpreadsheet, 'Export Returns', 'Download VAT return data as Excel'],
          ] as const
        ).map(([Icon, title, text]) => (
          <button
            key={title}
            type="button"
            className="flex items-center gap-3 rounded-lg border bg-card p-4 text-left hover:bg-muted/40"
            onClick={onReturns}
          >
            <Icon className="h-6 w-6 text-primary" aria-hidden />
            <span>
              <span className="block text-sm font-medium">{title}</span>
              <span className="block text-xs text-muted-foreground">{text}</span>
            </span>
          </button>
        ))}
      </div>
    </div>
  );
}
