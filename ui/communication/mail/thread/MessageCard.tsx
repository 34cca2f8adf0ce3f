import { ChevronDown, ChevronUp, Forward, Reply, ReplyAll } from 'lucide-react';
import { useState } from 'react';
import { Avatar } from '../../shared/Avatar';
import { EmailFrame } from '../frame/EmailFrame';
import { addressList, hasSeveralRecipients, localDateTime, messageSender } from '../format';
import type { EmailMessage } from '../types';
import { MessageAttachments } from './MessageAttachments';

export type AnswerMode = 'reply' | 'replyAll' | 'forward';

interface MessageCardProps {
  orgId: string;
  message: EmailMessage;
  onAnswer: (message: EmailMessage, mode: AnswerMode) => void;
}

const action =
  'inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted hover:text-foreground';

/** One mail of a thread: who, to whom, when, the body and its attachments. */
export function MessageCard({ orgId, message, onAnswer }: MessageCardProps) {
  const [expanded, setExpanded] = useState(true);
  const cc = addressList(message.cc_addresses);
  const html = message.body_html?.trim() ?? '';
  return (
    <article
      data-message-id={message.id}
      className="flex flex-col gap-3 rounded-xl border bg-card p-4 text-card-foreground shadow-sm"
    >
      <header className="flex items-start gap-3">
        <Avatar name={message.from_name ?? message.from_address} size="sm" />
        <div className="flex min-w-0 flex-1 flex-col">
          <span className="truncate text-sm font-medium">{messageSender(message)}</span>
          <span className="truncate text-xs text-muted-foreground">
            To: {addressList(message.to_addresses)}
          </span>
          {cc !== '' ? (
            <span className="truncate text-xs text-muted-foreground">CC: {cc}</span>
          ) : null}
        </div>
        <span className="shrink-0 text-xs text-muted-foreground">
          {localDateTime(message.received_at)}
        </span>
      </header>
      <div className="flex flex-wrap items-center gap-1">
        <button
          type="button"
          className={action}
          onClick={() => {
            onAnswer(message, 'reply');
          }}
        >
          <Reply className="h-3.5 w-3.5" aria-hidden />
          Reply
        </button>
        {hasSeveralRecipients(message) ? (
          <button
            type="button"
            className={action}
            onClick={() => {
              onAnswer(message, 'replyAll');
            }}
          >
            <ReplyAll className="h-3.5 w-3.5" aria-hidden />
            Reply All
          </button>
        ) : null}
        <button
          type="button"
          className={action}
          onClick={() => {
            onAnswer(message, 'forward');
          }}
        >
          <Forward className="h-3.5 w-3.5" aria-hidden />
          Forward
        </button>
        <span className="flex-1" />
        <button
          type="button"
          className={action}
          aria-expanded={expanded}
          onClick={() => {
            setExpanded((open) => !open);
          }}
        >
          {expanded ? (
            <ChevronUp className="h-3.5 w-3.5" aria-hidden />
          ) : (
            <ChevronDown className="h-3.5 w-3.5" aria-hidden />
          )}
          {expanded ? 'Collapse' : 'Expand'}
        </button>
      </div>
      {expanded ? (
        <>
          {html !== '' ? (
            <EmailFrame html={html} />
          ) : (
            <div className="whitespace-pre-wrap break-words text-sm leading-relaxed">
              {message.body_text ?? ''}
            </div>
          )}
          {message.has_attachments ? (
            <MessageAttachments orgId={orgId} messageId={message.id} />
          ) : null}
        </>
      ) : null}
    </article>
  );
}
