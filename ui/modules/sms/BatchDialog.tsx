import { useEffect, useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { Chip } from '../shared/Chip';
import { TextInput } from '../shared/formParts';
import { secondaryButton } from '../shared/formStyles';
import { formatLocalDateTime } from '../shared/format';
import { PageControl } from '../shared/PageControl';
import { smsApi } from './api';
import { messageStatusLook } from './looks';
import { isDelivered, type BatchSummary } from './summaries';
import type { SmsMessage } from './types';

const PAGE = 25;
const FETCH = 500;
const CHIPS = [
  { key: '', label: 'All' },
  { key: 'sent', label: 'Sent' },
  { key: 'delivered', label: 'Delivered' },
  { key: 'failed', label: 'Failed' },
  { key: 'pending', label: 'Pending' },
] as const;

/** Every message of one batch, read from the service, with a search and a status choice. */
async function batchMessages(orgId: string, batchId: string): Promise<SmsMessage[]> {
  const all: SmsMessage[] = [];
  for (;;) {
    const page = await smsApi.listMessages(
      orgId,
      { limit: FETCH, offset: all.length },
      { batch_id: batchId },
    );
    all.push(...page.messages);
    if (page.messages.length < FETCH || all.length >= page.total) return all;
  }
}

interface Props {
  orgId: string;
  batch: BatchSummary;
  onClose: () => void;
}

export function BatchDialog({ orgId, batch, onClose }: Props) {
  const [messages, setMessages] = useState<SmsMessage[] | null>(null);
  const [failed, setFailed] = useState(false);
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const [page, setPage] = useState(1);

  useEffect(() => {
    let live = true;
    batchMessages(orgId, batch.batchId)
      .then((list) => {
        if (live) setMessages(list);
      })
      .catch((error: unknown) => {
        console.error('[SMS] Failed to load batch messages:', error);
        if (live) setFailed(true);
      });
    return () => {
      live = false;
    };
  }, [orgId, batch.batchId]);

  const all = messages ?? [];
  const needle = search.trim().toLowerCase();
  const shown = all.filter(
    (message) =>
      (status === '' || message.status === status) &&
      (needle === '' ||
        message.recipient.includes(needle) ||
        message.message.toLowerCase().includes(needle)),
  );
  const pages = Math.max(1, Math.ceil(shown.length / PAGE));
  const current = Math.min(page, pages);
  const total = messages === null ? batch.total : all.length;
  const sent = messages === null ? batch.sent : all.filter((m) => isDelivered(m.status)).length;
  const failedCount =
    messages === null ? batch.failed : all.filter((m) => m.status === 'failed').length;
  const filtered = needle !== '' || status !== '';

  return (
    <DialogFrame title="Batch Messages" onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">
        {`Batch ${batch.batchId.slice(0, 8)}… — ${String(total)} total, ${String(sent)} sent, ${String(failedCount)} failed`}
      </p>
      <TextInput
        aria-label="Search batch messages"
        placeholder="Search by recipient or message..."
        value={search}
        onChange={(value) => {
          setSearch(value);
          setPage(1);
        }}
      />
      <div className="flex flex-wrap gap-1" role="group" aria-label="Status">
        {CHIPS.map((chip) => (
          <button
            key={chip.key}
            type="button"
            aria-pressed={status === chip.key}
            className={`rounded-full border px-2 py-0.5 text-xs ${status === chip.key ? 'bg-primary text-primary-foreground' : 'hover:bg-muted'}`}
            onClick={() => {
              setStatus(chip.key);
              setPage(1);
            }}
          >
            {chip.label}
          </button>
        ))}
      </div>
      <p className="text-xs text-muted-foreground">
        {filtered
          ? `${String(shown.length)} of ${String(all.length)} messages`
          : `${String(all.length)} messages`}
      </p>
      {failed && <p className="text-sm text-destructive">Failed to load the batch messages.</p>}
      {!failed && messages === null && <p className="text-sm text-muted-foreground">Loading...</p>}
      {messages !== null && shown.length === 0 && (
        <p className="text-sm text-muted-foreground">
          {needle !== ''
            ? `No messages matching "${search.trim()}"`
            : 'No messages with this status'}
        </p>
      )}
      <ul className="flex max-h-80 flex-col divide-y overflow-auto rounded-md border text-sm">
        {shown.slice((current - 1) * PAGE, current * PAGE).map((message) => (
          <li key={message.id} className="flex flex-col gap-0.5 px-3 py-2">
            <div className="flex items-center justify-between gap-2">
              <span className="font-mono text-xs">{message.recipient}</span>
              <Chip look={messageStatusLook(message.status)}>{message.status}</Chip>
            </div>
            <p className="truncate text-xs text-muted-foreground" title={message.message}>
              {message.message}
            </p>
            <p className="text-xs text-muted-foreground">
              {`${message.carrier ?? '—'} · ${message.sent_at === null ? 'not sent yet' : formatLocalDateTime(message.sent_at)}`}
            </p>
          </li>
        ))}
      </ul>
      <PageControl page={current} pages={pages} onPageChange={setPage} />
      <div className="flex justify-end">
        <button type="button" className={secondaryButton} onClick={onClose}>
          Close
        </button>
      </div>
    </DialogFrame>
  );
}
