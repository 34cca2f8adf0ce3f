import { ChevronDown, ChevronRight } from 'lucide-react';
import { Fragment, useState } from 'react';
import { useStoreValue } from '../../core/store/createStore';
import { Chip } from '../shared/Chip';
import { DataTable } from '../shared/formParts';
import { cellClass, smallButton } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import { BatchDialog } from './BatchDialog';
import { BATCH_STATUS_LOOK, messageStatusLook } from './looks';
import { shortText } from './rules';
import { RECENT_LIMIT, smsStore } from './smsStore';
import { batchStatus, batchSummaries, type BatchSummary } from './summaries';

const HEADINGS = ['', 'Date', 'Sender ID', 'Batch ID', 'Total', 'Sent', 'Failed', 'Status'];
const SHOWN = 10;

/** The bulk sends found among the newest messages, newest first; a row opens to its messages. */
export function BatchesTab({ orgId }: { orgId: string }) {
  const recent = useStoreValue(smsStore, (state) => state.recentMessages);
  const [open, setOpen] = useState<string | null>(null);
  const [viewing, setViewing] = useState<BatchSummary | null>(null);
  const batches = batchSummaries(recent);

  return (
    <section className="flex flex-col gap-3" aria-label="Bulk Sends">
      <div>
        <h2 className="font-semibold">Bulk Sends</h2>
        <p className="text-sm text-muted-foreground">
          {`${String(batches.length)} ${batches.length === 1 ? 'batch' : 'batches'} from the latest ${String(RECENT_LIMIT)} messages`}
        </p>
      </div>
      {batches.length === 0 ? (
        <p className="text-sm text-muted-foreground">No bulk sends yet</p>
      ) : (
        <DataTable headings={HEADINGS}>
          {batches.map((batch) => {
            const expanded = open === batch.batchId;
            const status = batchStatus(batch);
            const messages = recent.filter((message) => message.batch_id === batch.batchId);
            return (
              <Fragment key={batch.batchId}>
                <tr
                  className="cursor-pointer border-t hover:bg-muted/40"
                  aria-expanded={expanded}
                  onClick={() => {
                    setOpen(expanded ? null : batch.batchId);
                  }}
                >
                  <td className={cellClass}>
                    {expanded ? (
                      <ChevronDown className="h-4 w-4" aria-hidden />
                    ) : (
                      <ChevronRight className="h-4 w-4" aria-hidden />
                    )}
                  </td>
                  <td className={cellClass}>{formatLocalDateTime(batch.date)}</td>
                  <td className={cellClass}>{batch.senderId ?? '-'}</td>
                  <td className={`${cellClass} font-mono text-xs`}>{batch.batchId.slice(0, 8)}</td>
                  <td className={cellClass}>{batch.total}</td>
                  <td className={cellClass}>{batch.sent}</td>
                  <td className={cellClass}>{batch.failed}</td>
                  <td className={cellClass}>
                    <Chip look={BATCH_STATUS_LOOK[status]}>{status}</Chip>
                  </td>
                </tr>
                {expanded && (
                  <tr className="bg-muted/20">
                    <td colSpan={HEADINGS.length} className="p-3">
                      <table className="w-full text-xs">
                        <thead className="text-muted-foreground">
                          <tr>
                            {['Recipient', 'Carrier', 'Message', 'Status', 'Sent At'].map((h) => (
                              <th key={h} className="px-2 py-1 text-left">
                                {h}
                              </th>
                            ))}
                          </tr>
                        </thead>
                        <tbody>
                          {messages.slice(0, SHOWN).map((message) => (
                            <tr key={message.id} className="border-t">
                              <td className="px-2 py-1 font-mono">{message.recipient}</td>
                              <td className="px-2 py-1">{message.carrier ?? '—'}</td>
                              <td className="px-2 py-1">{shortText(message.message)}</td>
                              <td className="px-2 py-1">
                                <Chip look={messageStatusLook(message.status)}>
                                  {message.status}
                                </Chip>
                              </td>
                              <td className="px-2 py-1">
                                {message.sent_at === null
                                  ? '—'
                                  : formatLocalDateTime(message.sent_at)}
                              </td>
                            </tr>
                          ))}
                        </tbody>
                      </table>
                      <div className="mt-2 flex items-center justify-between text-xs text-muted-foreground">
                        <span>
                          {`Showing ${String(Math.min(SHOWN, messages.length))} of ${String(messages.length)} messages`}
                        </span>
                        {messages.length > SHOWN && (
                          <button
                            type="button"
                            className={smallButton}
                            onClick={(event) => {
                              event.stopPropagation();
                              setViewing(batch);
                            }}
                          >
                            {`View All ${String(messages.length)} Messages`}
                          </button>
                        )}
                      </div>
                    </td>
                  </tr>
                )}
              </Fragment>
            );
          })}
        </DataTable>
      )}
      {viewing !== null && (
        <BatchDialog
          orgId={orgId}
          batch={viewing}
          onClose={() => {
            setViewing(null);
          }}
        />
      )}
    </section>
  );
}
