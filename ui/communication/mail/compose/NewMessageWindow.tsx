import { EditorContent } from '@tiptap/react';
import { Maximize2, Minimize2, Paperclip, Send, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { sendEmail } from '../api/send';
import { FieldRow } from './FieldRow';
import { emailStore } from '../store';
import type { EmailAccount } from '../types';
import { AttachmentChips } from './attachments/AttachmentChips';
import { useAttachmentUploads, type UploadFile } from './attachments/useAttachmentUploads';
import { FormatToolbar } from './editor/FormatToolbar';
import { useMailEditor } from './editor/useMailEditor';
import { planNewMessage, type RecipientField } from './newMessage';
import { RecipientInput } from './RecipientInput';
import { formatRecipient } from './recipients';

export interface NewMessageWindowProps {
  onClose: () => void;
  /** Where attachments are stored; the media service unless a test hands in its own. */
  upload?: UploadFile;
}

const accountLabel = (account: EmailAccount): string =>
  formatRecipient({ email: account.email_address, name: account.display_name });

const toggleClass =
  'rounded-md px-2 py-0.5 text-xs text-muted-foreground hover:bg-accent hover:text-accent-foreground';

/** Why Send is greyed out, when the reason is not plain to see. */
function waitingReason(uploading: boolean, failed: boolean): string | null {
  if (uploading) return 'Waiting for attachments to finish uploading';
  if (failed) return 'Remove or retry the attachment that failed to upload';
  return null;
}

/**
 * "New Message": a window at the bottom right, or the whole screen when maximised, for writing a
 * formatted mail with attachments from one of the organisation's accounts.
 */
export function NewMessageWindow({ onClose, upload }: NewMessageWindowProps) {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const accounts = useStoreValue(emailStore, (state) => state.accounts);
  const [chosenAccount, setChosenAccount] = useState<string | null>(null);
  const accountId =
    accounts.find((account) => account.id === chosenAccount)?.id ?? accounts[0]?.id ?? null;
  const [to, setTo] = useState('');
  const [cc, setCc] = useState('');
  const [bcc, setBcc] = useState('');
  const [showCc, setShowCc] = useState(false);
  const [showBcc, setShowBcc] = useState(false);
  const [subject, setSubject] = useState('');
  const [maximised, setMaximised] = useState(false);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [badField, setBadField] = useState<RecipientField | null>(null);
  const uploads = useAttachmentUploads(upload);
  const editor = useMailEditor(() => {
    setError(null);
  });
  const fileInput = useRef<HTMLInputElement>(null);
  const toRef = useRef<HTMLInputElement>(null);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    toRef.current?.focus();
    return () => {
      mounted.current = false;
    };
  }, []);

  const waiting = waitingReason(uploads.uploading, uploads.failed);
  const canSend = !sending && to.trim() !== '' && accountId !== null && waiting === null;

  const send = async () => {
    if (!canSend || editor === null) return;
    const plan = planNewMessage({
      orgId,
      accountId,
      to,
      cc,
      bcc,
      subject,
      text: editor.getText(),
      html: editor.getHTML(),
      attachments: uploads.attachments,
    });
    if (plan.kind === 'nothing') return;
    if (plan.kind === 'refused') {
      setError(plan.message);
      setBadField(plan.field ?? null);
      return;
    }
    setSending(true);
    setError(null);
    try {
      await sendEmail(plan.orgId, plan.input);
      onClose();
    } catch (reason) {
      console.error('Failed to send email:', reason);
      if (!mounted.current) return;
      setError(
        reason instanceof Error && reason.message !== '' ? reason.message : 'Failed to send email',
      );
      setSending(false);
    }
  };

  const frame = maximised
    ? 'fixed inset-4 z-50 rounded-lg'
    : 'fixed bottom-0 right-6 z-50 h-[min(36rem,calc(100vh-5rem))] w-[640px] max-w-[calc(100vw-3rem)] rounded-t-lg';

  return (
    <>
      {maximised && <div aria-hidden="true" className="fixed inset-0 z-40 bg-black/40" />}
      <section
        role="dialog"
        aria-label="New Message"
        className={`${frame} flex flex-col overflow-hidden border bg-card text-card-foreground shadow-2xl`}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && (event.metaKey || event.ctrlKey)) {
            event.preventDefault();
            void send();
          }
        }}
        onDragOver={(event) => {
          if (Array.from(event.dataTransfer.types).includes('Files')) event.preventDefault();
        }}
        onDrop={(event) => {
          if (event.dataTransfer.files.length === 0) return;
          event.preventDefault();
          uploads.add(Array.from(event.dataTransfer.files));
        }}
      >
        <header className="flex items-center gap-1 bg-muted/60 px-4 py-2">
          <h2 className="flex-1 text-sm font-semibold">New Message</h2>
          <button
            type="button"
            title={maximised ? 'Restore' : 'Maximize'}
            aria-label={maximised ? 'Restore' : 'Maximize'}
            onClick={() => {
              setMaximised((on) => !on);
            }}
            className="rounded-md p-1.5 text-muted-foreground hover:bg-accent hover:text-accent-foreground"
          >
            {maximised ? (
              <Minimize2 aria-hidden="true" className="h-4 w-4" />
            ) : (
              <Maximize2 aria-hidden="true" className="h-4 w-4" />
            )}
          </button>
          <button
            type="button"
            title="Close"
            aria-label="Close"
            onClick={onClose}
            className="rounded-md p-1.5 text-muted-foreground hover:bg-accent hover:text-accent-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </header>

        <FieldRow label="From" htmlFor="new-mail-from">
          {accounts.length === 0 ? (
            <p className="py-2 text-sm text-muted-foreground">
              Connect an email account in Mail Settings to send mail
            </p>
          ) : (
            <select
              id="new-mail-from"
              value={accountId ?? ''}
              onChange={(event) => {
                setChosenAccount(event.target.value);
              }}
              className="min-w-0 flex-1 bg-transparent py-2 text-sm outline-none"
            >
              {accounts.map((account) => (
                <option key={account.id} value={account.id}>
                  {accountLabel(account)}
                </option>
              ))}
            </select>
          )}
        </FieldRow>
        <FieldRow label="To">
          <RecipientInput
            label="To"
            value={to}
            invalid={badField === 'to'}
            onChange={(value) => {
              setTo(value);
              setError(null);
              setBadField(null);
            }}
            inputRef={toRef}
            placeholder="Recipients (comma-separated)"
          />
          {!showCc && (
            <button
              type="button"
              className={toggleClass}
              onClick={() => {
                setShowCc(true);
              }}
            >
              Cc
            </button>
          )}
          {!showBcc && (
            <button
              type="button"
              className={toggleClass}
              onClick={() => {
                setShowBcc(true);
              }}
            >
              Bcc
            </button>
          )}
        </FieldRow>
        {showCc && (
          <FieldRow label="Cc">
            <RecipientInput
              label="Cc"
              value={cc}
              invalid={badField === 'cc'}
              onChange={(value) => {
                setCc(value);
                setBadField(null);
              }}
            />
          </FieldRow>
        )}
        {showBcc && (
          <FieldRow label="Bcc">
            <RecipientInput
              label="Bcc"
              value={bcc}
              invalid={badField === 'bcc'}
              onChange={(value) => {
                setBcc(value);
                setBadField(null);
              }}
            />
          </FieldRow>
        )}
        <FieldRow label="Subject" htmlFor="new-mail-subject">
          <input
            id="new-mail-subject"
            value={subject}
            onChange={(event) => {
              setSubject(event.target.value);
            }}
            className="min-w-0 flex-1 bg-transparent py-2 text-sm outline-none"
          />
        </FieldRow>

        <FormatToolbar editor={editor} disabled={sending} />
        <div
          className="min-h-0 flex-1 cursor-text overflow-y-auto"
          onClick={() => editor?.commands.focus()}
        >
          <EditorContent editor={editor} />
        </div>

        <AttachmentChips
          items={uploads.items}
          onRemove={uploads.remove}
          onRetry={uploads.retry}
          disabled={sending}
        />
        {error !== null && (
          <p role="alert" className="px-4 pb-1 text-sm text-destructive dark:text-red-400">
            {error}
          </p>
        )}
        <footer className="flex items-center gap-2 border-t px-4 py-2">
          <button
            type="button"
            disabled={!canSend}
            title={waiting ?? undefined}
            onClick={() => void send()}
            className="inline-flex items-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed disabled:opacity-50"
          >
            <Send aria-hidden="true" className="h-4 w-4" />
            {sending ? 'Sending...' : 'Send'}
          </button>
          <button
            type="button"
            title="Attach file"
            aria-label="Attach file"
            disabled={sending}
            onClick={() => fileInput.current?.click()}
            className="rounded-md p-2 text-muted-foreground hover:bg-accent hover:text-accent-foreground disabled:opacity-40"
          >
            <Paperclip aria-hidden="true" className="h-4 w-4" />
          </button>
          <input
            ref={fileInput}
            type="file"
            multiple
            hidden
            data-testid="mail-attach-input"
            onChange={(event) => {
              const files = event.target.files;
              if (files !== null) uploads.add(Array.from(files));
              event.target.value = '';
            }}
          />
          {waiting !== null && <p className="truncate text-xs text-muted-foreground">{waiting}</p>}
        </footer>
      </section>
    </>
  );
}
