import { useEffect, useState } from 'react';
import { Chip } from '../shared/Chip';
import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import { PageControl } from '../shared/PageControl';
import { smsApi } from './api';
import { messageStatusLook } from './looks';
import { MessageFilters } from './MessageFilters';
import {
  HISTORY_PAGE_SIZE,
  NO_FILTERS,
  historyQuery,
  shortText,
  type HistoryFilters,
} from './rules';
import type { SmsMessage } from './types';

const HEADINGS = ['Date', 'Recipient', 'Message', 'Sender ID', 'Status', 'Carrier'];

/** Every message of the organisation, newest first, 25 at a time. */
export function MessagesTab({ orgId }: { orgId: string }) {
  const [filters, setFilters] = useState<HistoryFilters>(NO_FILTERS);
  const [page, setPage] = useState(1);
  // The rows of the last answer and the query they answer; a failed load keeps the previous rows.
  const [shown, setShown] = useState<{ key: string; rows: SmsMessage[] } | null>(null);
  const key = JSON.stringify([orgId, page, filters]);

  useEffect(() => {
    let live = true;
    smsApi
      .listMessages(
        orgId,
        { limit: HISTORY_PAGE_SIZE, offset: (page - 1) * HISTORY_PAGE_SIZE },
        historyQuery(filters),
      )
      .then((answer) => {
        if (live) setShown({ key, rows: answer.messages });
      })
      .catch((error: unknown) => {
        console.error('[SMS] Failed to load messages:', error);
        if (live) setShown((current) => ({ key, rows: current?.rows ?? [] }));
      });
    return () => {
      live = false;
    };
  }, [orgId, page, filters, key]);

  const loading = shown?.key !== key;
  const rows = shown?.rows ?? [];
  const first = (page - 1) * HISTORY_PAGE_SIZE + 1;
  return (
    <section className="flex flex-col gap-3" aria-label="Message History">
      <h2 className="font-semibold">Message History</h2>
      <MessageFilters
        filters={filters}
        onChange={(next) => {
          setFilters(next);
          setPage(1);
        }}
      />
      {loading && rows.length === 0 ? (
        <p className="text-sm text-muted-foreground">Loading...</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-muted-foreground">No messages found</p>
      ) : (
        <DataTable headings={HEADINGS}>
          {rows.map((message) => (
            <tr key={message.id} className="border-t">
              <td className={`${cellClass} whitespace-nowrap`}>
                {formatLocalDateTime(message.created_at)}
              </td>
              <td className={`${cellClass} font-mono text-xs`}>{message.recipient}</td>
              <td className={cellClass} title={message.message}>
                {shortText(message.message)}
              </td>
              <td className={cellClass}>{message.sender_id ?? '-'}</td>
              <td className={cellClass}>
                <Chip look={messageStatusLook(message.status)}>{message.status}</Chip>
              </td>
              <td className={cellClass}>{message.carrier ?? message.provider_ref ?? '—'}</td>
            </tr>
          ))}
        </DataTable>
      )}
      <div className="flex flex-wrap items-center justify-between gap-3">
        <span className="text-sm text-muted-foreground">
          {rows.length === 0 ? '' : `Showing ${String(first)}–${String(first + rows.length - 1)}`}
        </span>
        <PageControl
          page={page}
          hasNext={rows.length === HISTORY_PAGE_SIZE}
          busy={loading}
          onPageChange={setPage}
        />
      </div>
    </section>
  );
}
