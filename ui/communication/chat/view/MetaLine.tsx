import { Pin } from 'lucide-react';
import { relativeTime } from '../../../core/time/relativeTime';
import type { ChatMessage } from '../types';

/** Under a bubble: pin icon, time, "edited", and on one's own messages the ticks. */
export function MetaLine({
  message,
  mine,
  pinned,
  extra,
}: {
  message: ChatMessage;
  mine: boolean;
  pinned: boolean;
  extra?: string;
}) {
  const edited = message.updated_at !== message.created_at;
  const read = message.status === 'read';
  const twoTicks = read || message.status === 'delivered';
  return (
    <div
      className={`mt-0.5 flex items-center gap-1 px-1 text-[10px] text-muted-foreground ${
        mine ? 'justify-end' : ''
      }`}
    >
      {pinned ? <Pin className="h-2.5 w-2.5" aria-label="Pinned" /> : null}
      <time dateTime={message.created_at} title={new Date(message.created_at).toLocaleString()}>
        {relativeTime(message.created_at)}
      </time>
      {edited ? <span>edited</span> : null}
      {extra === undefined ? null : <span>{extra}</span>}
      {mine ? (
        <span
          className={read ? 'font-semibold text-sky-500' : ''}
          aria-label={read ? 'Read' : twoTicks ? 'Delivered' : 'Sent'}
          data-status={message.status ?? 'sent'}
        >
          {twoTicks ? '✓✓' : '✓'}
        </span>
      ) : null}
    </div>
  );
}
