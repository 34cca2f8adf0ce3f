import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { vfdApi } from './api';
import { StatusBadge } from './Badges';
import { buttonClass, cell } from './styles';
import { exportReturn } from './exportReturn';
import { NewReturnDialog } from './NewReturnDialog';
import { RowLink } from './RowLink';
import { RETURN_TYPE_LABELS, type VatReturn } from './types';

interface Props {
  orgId: string;
  onDashboard: () => void;
  onOpen: (entry: VatReturn) => void;
}

const messageOf = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

/** "VAT Returns": every return of the organisation, with export and delete. */
export function ReturnsList({ orgId, onDashboard, onOpen }: Props) {
  const [list, setList] = useState<VatReturn[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);

  const reload = useCallback(() => {
    vfdApi
      .listReturnSessions(orgId)
      .then((answer) => {
        setList(answer.sessions);
      })
      .catch((failure: unknown) => {
        console.error('[VFD] Failed to load VAT returns:', failure);
      });
  }, [orgId]);
  useEffect(reload, [reload]);

  const exportOne = (entry: VatReturn) => {
    setError(null);
    setNotice(null);
    exportReturn(orgId, entry.id)
      .then((path) => {
        if (path !== null) setNotice(`Saved to ${path}`);
      })
      .catch((failure: unknown) => {
        setError(messageOf(failure, 'Export failed'));
      });
  };

  const remove = (entry: VatReturn) => {
    if (!window.confirm(`Delete the VAT return "${entry.name}" and its receipts?`)) return;
    setError(null);
    vfdApi
      .deleteReturnSession(orgId, entry.id)
      .then(reload)
      .catch((failure: unknown) => {
        setError(messageOf(failure, 'Failed to delete VAT return'));
      });
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 p-4">
      <button type="button" className={`${buttonClass.link} self-start`} onClick={onDashboard}>
        ← Dashboard
      </button>
      <header className="flex items-center justify-between gap-3">
        <h1 className="text-xl font-semibold">VAT Returns</h1>
        <button
          type="button"
          className={buttonClass.primary}
          onClick={() => {
            setCreating(true);
          }}
        >
          <Plus className="h-4 w-4" aria-hidden />
          New VAT Return
        </button>
      </header>
      {error !== null && (
        <p role="alert" className="text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      {notice !== null && <p className="text-sm text-muted-foreground">{notice}</p>}
      <div className="min-h-0 flex-1 overflow-auto rounded-md border">
        {list === null ? (
          <p className="p-6 text-center text-sm text-muted-foreground">Loading...</p>
        ) : list.length === 0 ? (
          <p className="p-6 text-center text-sm text-muted-foreground">No VAT returns yet</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="bg-muted/50 text-xs text-muted-foreground">
              <tr>
                {['Name', 'Period', 'Type', 'Status', 'Actions'].map((heading) => (
                  <th key={heading} className={cell}>
                    {heading}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {list.map((entry) => (
                <tr
                  key={entry.id}
                  className="cursor-pointer border-t hover:bg-muted/40"
                  onClick={() => {
                    onOpen(entry);
                  }}
                >
                  <td className={`${cell} font-medium`}>{entry.name}</td>
                  <td className={cell}>{`${entry.start_date} — ${entry.end_date}`}</td>
                  <td className={cell}>
                    {(RETURN_TYPE_LABELS as Record<string, string>)[entry.return_session_type] ??
                      entry.return_session_type}
                  </td>
                  <td className={cell}>
                    <StatusBadge status={entry.status} />
                  </td>
                  <td className={cell}>
                    <span className="flex gap-2">
                      <RowLink
                        onClick={() => {
                          exportOne(entry);
                        }}
                      >
                        Export
                      </RowLink>
                      {entry.locked !== true && (
                        <RowLink
                          tone="danger"
                          onClick={() => {
                            remove(entry);
                          }}
                        >
                          Delete
                        </RowLink>
                      )}
                    </span>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>
      {creating && (
        <NewReturnDialog
          orgId={orgId}
          onClose={() => {
            setCreating(false);
          }}
          onCreated={reload}
        />
      )}
    </div>
  );
}
