import { Forward, Reply, ReplyAll, Send, Trash2, X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { sendEmail } from '../api/send';
import { FieldRow } from './FieldRow';
import { emailStore } from '../store';
import type { EmailMessage, EmailThread } from '../types';
import { RecipientInput } from './RecipientInput';
import {
  addressText,
  answerRecipients,
  answerSubject,
  parseRecipients,
  quotedBody,
  RecipientError,
} from './recipients';

export type ReplyMode = 'reply' | 'replyAll' | 'forward';

export interface ReplyComposerProps {
  thread: EmailThread;
  message: EmailMessage;
  mode: ReplyMode;
  onClose: () => void;
  /** Called after the service has taken the mail, just before `onClose`. */
  onSent: () => void;
}

const HEADINGS = {
  reply: { icon: Reply, title: 'Reply' },
  replyAll: { icon: ReplyAll, title: 'Reply All' },
  forward: { icon: Forward, title: 'Forward' },
} as const;

const errorText = (error: unknown, fallback: string): string =>
  error instanceof RecipientError || (error instanceof Error && error.message !== '')
    ? error.message
    : fallback;

/**
 * The inline answer under a thread: reply to the sender, reply to everyone, or forward. The body
 * starts with the original quoted below two empty lines, the caret at the very top.
 */
export function ReplyComposer({ thread, message, mode, onClose, onSent }: ReplyComposerProps) {
  const ownAddress = useStoreValue(
    emailStore,
    (state) => state.accounts.find((account) => account.id === thread.account_id)?.email_address,
  );
  // The addressees are worked out once, when the composer opens.
  const [first] = useState(() => answerRecipients(message, mode, ownAddress));
  const [to, setTo] = useState(() => addressText(first.to));
  const [cc, setCc] = useState(() => addressText(first.cc));
  const [showCc, setShowCc] = useState(first.cc.length > 0);
  const [subject, setSubject] = useState(() => answerSubject(thread.subject, mode));
  const [body, setBody] = useState(() => quotedBody(message, mode));
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [badField, setBadField] = useState<'to' | 'cc' | null>(null);
  const bodyRef = useRef<HTMLTextAreaElement>(null);
  const toRef = useRef<HTMLInputElement>(null);
  const ccRef = useRef<HTMLInputElement>(null);
  const mounted = useRef(true);

  useEffect(
    () => () => {
      mounted.current = false;
    },
    [],
  );

  useLayoutEffect(() => {
    const area = bodyRef.current;
    if (area === null) return;
    area.setSelectionRange(0, 0);
    area.scrollTop = 0;
    // A forward has nobody to send to yet: the address comes first.
    if (mode === 'forward') toRef.current?.focus();
    else area.focus();
  }, [mode]);

  const send = async () => {
    if (sending || to.trim() === '') return;
    const orgId = orgStore.getState().activeOrg?.id;
    if (orgId === undefined) {
      setError('Choose an organisation before sending mail');
      return;
    }
    let toList;
    let ccList;
    let reading: 'to' | 'cc' = 'to';
    try {
      toList = parseRecipients(to);
      reading = 'cc';
      ccList = parseRecipients(cc);
    } catch (reason) {
      setError(errorText(reason, 'Check the recipients'));
      setBadField(reading);
      return;
    }
    if (toList.length === 0) {
      setError('Add at least one recipient');
      return;
    }
    setSending(true);
    setError(null);
    try {
      await sendEmail(orgId, {
        account_id: thread.account_id,
        ...(mode === 'forward' ? {} : { thread_id: thread.id }),
        to_addresses: toList,
        ...(ccList.length > 0 ? { cc_addresses: ccList } : {}),
        subject,
        body_text: body,
        ...(mode !== 'forward' && message.message_id_header
          ? { reply_to_message_id: message.message_id_header }
          : {}),
      });
      onSent();
      onClose();
    } catch (reason) {
      console.error('Failed to send:', reason);
      if (!mounted.current) return;
      setError(errorText(reason, 'Failed to send email'));
      setSending(false);
    }
  };

  const { icon: Icon, title } = HEADINGS[mode];
  return (
    <section
      aria-label={title}
      className="overflow-hidden rounded-lg border bg-card text-card-foreground shadow-sm"
      onKeyDown={(event) => {
        if (event.key === 'Enter' && (event.metaKey || event.ctrlKey)) {
          event.preventDefault();
          void send();
        }
      }}
    >
      <header className="flex items-center gap-2 border-b bg-muted/40 px-3 py-2">
        <Icon aria-hidden="true" className="h-4 w-4 text-muted-foreground" />
        <h3 className="flex-1 text-sm font-medium">{title}</h3>
        {!showCc && (
          <button
            type="button"
            onClick={() => {
              setShowCc(true);
              requestAnimationFrame(() => ccRef.current?.focus());
            }}
            className="rounded-md px-2 py-0.5 text-xs text-muted-foreground hover:bg-accent hover:text-accent-foreground"
          >
            Cc
          </button>
        )}
        <button
          type="button"
          title="Cancel"
          aria-label="Cancel"
          onClick={onClose}
          className="rounded-md p-1 text-muted-foreground hover:bg-accent hover:text-accent-foreground"
        >
          <X aria-hidden="true" className="h-4 w-4" />
        </button>
      </header>
      <FieldRow compact label="To">
        <RecipientInput
          label="To"
          value={to}
          invalid={badField === 'to'}
          onChange={(value) => {
            setTo(value);
            setBadField(null);
          }}
          inputRef={toRef}
          placeholder="Recipients (comma-separated)"
        />
      </FieldRow>
      {showCc && (
        <FieldRow compact label="Cc">
          <RecipientInput
            label="Cc"
            value={cc}
            invalid={badField === 'cc'}
            onChange={(value) => {
              setCc(value);
              setBadField(null);
            }}
            inputRef={ccRef}
          />
        </FieldRow>
      )}
      <FieldRow compact label="Subject">
        <input
          aria-label="Subject"
          value={subject}
          onChange={(event) => {
            setSubject(event.target.value);
          }}
          className="min-w-0 flex-1 bg-transparent py-1.5 text-sm outline-none"
        />
      </FieldRow>
      <textarea
        ref={bodyRef}
        aria-label="Message"
        value={body}
        onChange={(event) => {
          setBody(event.target.value);
        }}
        rows={10}
        className="block w-full resize-y bg-transparent px-3 py-2 font-sans text-sm leading-relaxed outline-none"
      />
      {error !== null && (
        <p role="alert" className="border-t px-3 py-2 text-sm text-destructive dark:text-red-400">
          {error}
        </p>
      )}
      <footer className="flex items-center gap-2 border-t px-3 py-2">
        <button
          type="button"
          disabled={sending || to.trim() === ''}
          onClick={() => void send()}
          className="inline-flex items-center gap-2 rounded-md bg-primary px-4 py-1.5 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed disabled:opacity-50"
        >
          <Send aria-hidden="true" className="h-4 w-4" />
          {sending ? 'Sending...' : 'Send'}
        </button>
        <span className="hidden text-xs text-muted-foreground sm:inline">Ctrl+Enter to send</span>
        <button
          type="button"
          onClick={onClose}
          className="ml-auto inline-flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm text-muted-foreground hover:bg-accent hover:text-accent-foreground"
        >
          <Trash2 aria-hidden="true" className="h-4 w-4" />
          Discard
        </button>
      </footer>
    </section>
  );
}
