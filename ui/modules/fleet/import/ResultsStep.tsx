import { CheckCircle2, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { PageControl } from '../../shared/PageControl';
import { DataTable } from '../../shared/formParts';
import { primaryButton, secondaryButton } from '../../shared/formStyles';
import type { ImportResult } from '../types';
import type { ImportFieldKey } from './importFields';

interface Props {
  result: ImportResult;
  /** Vehicles imported over every submission. */
  imported: number;
  error: string | null;
  onResubmit: (rows: Record<string, string>[]) => Promise<boolean>;
  onDone: () => void;
}

const COLUMNS: { key: ImportFieldKey; heading: string }[] = [
  { key: 'registration_number', heading: 'Reg No.' },
  { key: 'make', heading: 'Make' },
  { key: 'model', heading: 'Model' },
  { key: 'year', heading: 'Year' },
  { key: 'color', heading: 'Color' },
  { key: 'fuel_type', heading: 'Fuel' },
  { key: 'odometer_km', heading: 'Odometer' },
  { key: 'vin', heading: 'VIN' },
  { key: 'insurance_policy_id', heading: 'Policy ID' },
];
const PAGE_SIZE = 50;

interface EditableRow {
  id: number;
  row: number;
  data: Record<string, string>;
  /** Field to message, for the cells not yet changed. */
  problems: Record<string, string>;
}

const editable = (result: ImportResult): EditableRow[] =>
  result.errors.map((entry, index) => ({
    id: index,
    row: entry.row,
    data: { ...entry.data },
    problems: Object.fromEntries(entry.errors.map((problem) => [problem.field, problem.message])),
  }));

/** The outcome, with the rejected rows to correct in place and send again. */
export function ResultsStep({ result, imported, error, onResubmit, onDone }: Props) {
  const [rows, setRows] = useState(() => editable(result));
  const [page, setPage] = useState(1);
  const [sending, setSending] = useState(false);

  const pages = Math.max(1, Math.ceil(rows.length / PAGE_SIZE));
  const shown = rows.slice(
    (Math.min(page, pages) - 1) * PAGE_SIZE,
    Math.min(page, pages) * PAGE_SIZE,
  );
  const edit = (id: number, key: string, value: string) => {
    setRows((previous) =>
      previous.map((one) => {
        if (one.id !== id) return one;
        const problems = Object.fromEntries(
          Object.entries(one.problems).filter(([field]) => field !== key),
        );
        return { ...one, data: { ...one.data, [key]: value }, problems };
      }),
    );
  };
  const submit = async () => {
    setSending(true);
    await onResubmit(rows.map((one) => one.data));
    setSending(false);
  };

  return (
    <div className="flex min-h-0 flex-col gap-3">
      <p className="flex items-center gap-2 font-medium">
        <CheckCircle2 className="h-5 w-5 text-green-600" aria-hidden />
        {rows.length === 0 && result.failed === 0
          ? `${imported.toLocaleString()} vehicles imported successfully`
          : `${imported.toLocaleString()} imported, ${result.failed.toLocaleString()} need attention`}
      </p>
      {rows.length > 0 && (
        <>
          <p className="text-sm text-muted-foreground">
            Fix the issues below and re-submit, or remove rows you don&apos;t need
          </p>
          <div className="max-h-[50vh] overflow-auto">
            <DataTable headings={['#', ...COLUMNS.map((column) => column.heading), '']}>
              {shown.map((one) => (
                <tr
                  key={one.id}
                  className="border-t align-top"
                  aria-label={`Row ${String(one.row + 1)}`}
                >
                  <td className="px-2 py-1 text-muted-foreground">{one.row + 1}</td>
                  {COLUMNS.map((column) => {
                    const problem = one.problems[column.key];
                    return (
                      <td key={column.key} className="px-1 py-1">
                        <input
                          aria-label={`${column.heading} of row ${String(one.row + 1)}`}
                          aria-invalid={problem !== undefined}
                          title={problem}
                          value={one.data[column.key] ?? ''}
                          onChange={(event) => {
                            edit(one.id, column.key, event.target.value);
                          }}
                          className={`w-24 rounded border bg-background px-1.5 py-1 text-xs ${
                            problem !== undefined
                              ? 'border-red-500 bg-red-50 dark:bg-red-950/30'
                              : ''
                          }`}
                        />
                        {problem !== undefined && (
                          <p className="mt-0.5 max-w-[6rem] text-[11px] leading-tight text-red-600">
                            {problem}
                          </p>
                        )}
                      </td>
                    );
                  })}
                  <td className="px-1 py-1">
                    <button
                      type="button"
                      title="Remove row"
                      aria-label="Remove row"
                      className="rounded p-1 text-muted-foreground hover:text-red-600"
                      onClick={() => {
                        setRows((previous) => previous.filter((other) => other.id !== one.id));
                      }}
                    >
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </td>
                </tr>
              ))}
            </DataTable>
          </div>
          {pages > 1 && (
            <PageControl page={Math.min(page, pages)} pages={pages} onPageChange={setPage} />
          )}
        </>
      )}
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        {rows.length > 0 && (
          <button
            type="button"
            className={primaryButton}
            disabled={sending}
            onClick={() => void submit()}
          >
            {sending ? 'Submitting...' : `Submit ${String(rows.length)} Fixed Rows`}
          </button>
        )}
        <button type="button" className={secondaryButton} onClick={onDone}>
          Done
        </button>
      </div>
    </div>
  );
}
