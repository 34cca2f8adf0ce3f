import { CircleCheck, LoaderCircle, Send, Upload, X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { isOnline } from '../../presence/presence';
import { Avatar } from '../../shared/Avatar';
import { shortId } from '../../shared/names';
import { chatActions } from '../actions';
import { chatStore } from '../chatStore';
import type { ChatUser } from '../types';
import { AttachMenu } from './AttachMenu';
import { deliver, failureText } from './delivery';
import { EmojiButton } from './EmojiButton';
import { FileChips } from './FileChips';
import { pastedFiles, useFileDrop, useFileQueue } from './fileQueue';
import { InlineError } from './InlineError';

/** How long "Message sent!" shows before the dialog closes. */
export const SENT_NOTICE_MS = 1500;

export interface DirectMessageDialogProps {
  user: ChatUser;
  onClose: () => void;
}

/** Writes to one person from anywhere: opens (or finds) the direct conversation and sends. */
export function DirectMessageDialog({ user, onClose }: DirectMessageDialogProps) {
  const name = user.display_name || user.username || shortId(user.id);
  const presence = useStoreValue(chatStore, (state) => state.presence[user.id]);
  const [text, setText] = useState('');
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const queue = useFileQueue();
  const drop = useFileDrop(queue.add);
  const field = useRef<HTMLTextAreaElement>(null);
  const busy = useRef(false);
  const closeRef = useRef(onClose);
  const titleId = useId();

  useEffect(() => {
    closeRef.current = onClose;
  }, [onClose]);

  // Escape closes, unless a menu or picker inside took it for itself.
  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) closeRef.current();
    };
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('keydown', onKey);
    };
  }, []);

  useEffect(() => {
    if (!sent) return;
    const timer = setTimeout(() => {
      closeRef.current();
    }, SENT_NOTICE_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [sent]);

  async function send() {
    if (busy.current || (text.trim() === '' && queue.items.length === 0)) return;
    busy.current = true;
    setSending(true);
    try {
      const conversation = await chatActions.openDirect(user.id);
      void chatActions.reloadConversations();
      await deliver(chatActions, conversation.id, queue.items, text, queue.changed);
      setFailure(null);
      setSent(true);
    } catch (error) {
      console.error('Failed to send DM:', error);
      setFailure(failureText(error));
    } finally {
      busy.current = false;
      setSending(false);
    }
  }

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void send();
  };

  const canSend = !sending && (text.trim() !== '' || queue.items.length > 0);
  const status = isOnline(presence) ? 'Online' : 'Offline';

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/50 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="relative flex w-full max-w-md flex-col gap-4 rounded-lg border bg-card p-6 text-card-foreground shadow-lg"
        {...(sent ? {} : drop.handlers)}
      >
        <div className="flex items-center gap-3">
          <Avatar value={user.avatar_url} name={name} presence={presence ?? 'offline'} />
          <div className="min-w-0 flex-1">
            <h2 id={titleId} className="truncate text-lg font-semibold leading-tight">
              {`Message ${name}`}
            </h2>
            <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
              <span
                aria-hidden="true"
                className={`h-2 w-2 rounded-full ${status === 'Online' ? 'bg-emerald-500' : 'bg-slate-400'}`}
              />
              {`${status} — Direct message`}
            </p>
          </div>
          <button
            type="button"
            title="Close"
            aria-label="Close"
            onClick={onClose}
            className="self-start rounded-md p-1 text-muted-foreground transition-colors hover:bg-muted hover:text-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>

        {sent ? (
          <div role="status" className="flex flex-col items-center gap-2 py-6 text-center">
            <CircleCheck aria-hidden="true" className="h-12 w-12 text-primary" />
            <p className="text-base font-semibold">Message sent!</p>
            <p className="text-sm text-muted-foreground">{`Sent to ${name}`}</p>
          </div>
        ) : (
          <>
            {drop.over && (
              <div className="pointer-events-none absolute inset-2 z-20 flex items-center justify-center gap-2 rounded-lg border-2 border-dashed border-primary bg-card/90 text-sm font-medium text-primary">
                <Upload aria-hidden="true" className="h-4 w-4" />
                Drop files to attach
              </div>
            )}
            <FileChips items={queue.items} onRemove={queue.remove} removable={!sending} />
            <textarea
              ref={field}
              autoFocus
              rows={4}
              value={text}
              aria-label="Message"
              placeholder={`Write a message to ${name}...`}
              onChange={(event) => {
                setText(event.target.value);
              }}
              onKeyDown={onKeyDown}
              onPaste={(event) => {
                const files = pastedFiles(event);
                if (files.length > 0) queue.add(files);
              }}
              className="w-full resize-none rounded-lg border bg-background px-3 py-2 text-sm leading-5 text-foreground outline-none transition-colors placeholder:text-muted-foreground focus:border-ring"
            />
            {failure !== null && <InlineError text={failure} />}
            {queue.refusals.map((sentence) => (
              <InlineError key={sentence} text={sentence} />
            ))}
            <div className="flex items-center gap-1">
              <AttachMenu onFiles={queue.add} />
              <EmojiButton field={field} value={text} onChange={setText} />
              <button
                type="button"
                disabled={!canSend}
                aria-busy={sending}
                onClick={() => {
                  void send();
                }}
                className="ml-auto flex items-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground shadow-sm transition-opacity hover:opacity-90 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-card disabled:opacity-50"
              >
                {sending ? (
                  <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
                ) : (
                  <Send aria-hidden="true" className="h-4 w-4" />
                )}
                Send
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}
