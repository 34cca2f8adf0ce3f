import { LoaderCircle, Reply, SendHorizontal, Upload, X } from 'lucide-react';
import {
  useEffect,
  useImperativeHandle,
  useRef,
  useState,
  type KeyboardEvent,
  type Ref,
} from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { ShareLocationDialog } from '../../location';
import { nameOf } from '../../shared/names';
import { chatActions } from '../actions';
import { chatStore } from '../chatStore';
import type { ChatMessage } from '../types';
import { AttachMenu } from './AttachMenu';
import { deliver, failureText } from './delivery';
import { draftFor, keepDraft } from './drafts';
import { EmojiButton } from './EmojiButton';
import { FileChips } from './FileChips';
import { pastedFiles, useFileDrop, useFileQueue } from './fileQueue';
import { InlineError } from './InlineError';
import { replyPreview } from './replyPreview';
import { TypingSignal } from './typingSignal';
import { useAutoGrow } from './useAutoGrow';

export interface ComposerHandle {
  /** Puts the caret in the message field. */
  focus: () => void;
}

export interface ComposerProps {
  conversationId: string;
  /** The message being answered, shown above the field and quoted by the text sent. */
  replyTo: ChatMessage | null;
  /** Who wrote `replyTo` ("yourself" for the user's own); looked up when not given. */
  replyName?: string;
  onClearReply: () => void;
  ref?: Ref<ComposerHandle>;
}

/**
 * The message field of a conversation with its attachments, emoji and send button. Each
 * conversation starts afresh, with the text the user left unsent there (kept in memory).
 */
export function Composer(props: ComposerProps) {
  return <ConversationComposer key={props.conversationId} {...props} />;
}

function ConversationComposer({
  conversationId,
  replyTo,
  replyName,
  onClearReply,
  ref,
}: ComposerProps) {
  const [text, setText] = useState(() => draftFor(conversationId));
  const [sending, setSending] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [locating, setLocating] = useState(false);
  const [typing] = useState(
    () =>
      new TypingSignal((isTyping) => {
        chatActions.typing(conversationId, isTyping);
      }),
  );
  const queue = useFileQueue();
  const drop = useFileDrop(queue.add);
  const field = useRef<HTMLTextAreaElement>(null);
  const latestText = useRef(text);
  const busy = useRef(false);
  const composing = useRef(false);
  const alive = useRef(true);
  const myId = useStoreValue(authStore, (state) => state.userId);
  const users = useStoreValue(chatStore, (state) => state.users);

  // A quote from another conversation (a reply left over from a switch) is not offered.
  const reply = replyTo?.conversation_id === conversationId ? replyTo : null;
  const quotedName =
    reply === null
      ? ''
      : (replyName ?? (reply.sender_id === myId ? 'yourself' : nameOf(users, reply.sender_id)));

  useImperativeHandle(ref, () => ({ focus: () => field.current?.focus() }), []);
  useAutoGrow(field, text);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
      typing.stop();
    };
  }, [typing]);

  const changeText = (value: string) => {
    latestText.current = value;
    setText(value);
    keepDraft(conversationId, value);
    typing.changed();
  };

  async function send() {
    const sent = latestText.current;
    const files = queue.items;
    if (busy.current || (sent.trim() === '' && files.length === 0)) return;
    busy.current = true;
    setSending(true);
    typing.stop();
    try {
      await deliver(chatActions, conversationId, files, sent, queue.changed, reply?.id);
    } catch (error) {
      busy.current = false;
      setFailure(failureText(error));
      setSending(false);
      return;
    }
    busy.current = false;
    // What was typed while the files went out stays for the next message.
    const now = latestText.current;
    const rest = now.startsWith(sent) ? now.slice(sent.length) : now;
    latestText.current = rest;
    keepDraft(conversationId, rest);
    setText(rest);
    setFailure(null);
    queue.clearRefusals();
    setSending(false);
    if (reply !== null && alive.current) onClearReply();
  }

  const shareContact = () => {
    const name = window.prompt('Enter contact name:');
    if (name === null || name.trim() === '') return;
    const reach = window.prompt('Enter contact phone/email:');
    if (reach === null || reach.trim() === '') return;
    try {
      chatActions.sendContact(conversationId, name.trim(), reach.trim());
      setFailure(null);
    } catch (error) {
      setFailure(failureText(error));
    }
  };

  const sendLocation = (lat: number, lng: number, label: string) => {
    setLocating(false);
    try {
      chatActions.sendLocation(conversationId, { lat, lng, label });
      setFailure(null);
    } catch (error) {
      console.error('Failed to send location:', error);
      setFailure(failureText(error));
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey) return;
    if (event.nativeEvent.isComposing || composing.current) return;
    event.preventDefault();
    void send();
  };

  const canSend = !sending && (text.trim() !== '' || queue.items.length > 0);

  return (
    <div
      className="relative flex flex-col gap-2 border-t bg-background px-3 py-3"
      {...drop.handlers}
    >
      {drop.over && (
        <div className="pointer-events-none absolute inset-1 z-20 flex items-center justify-center gap-2 rounded-lg border-2 border-dashed border-primary bg-background/90 text-sm font-medium text-primary">
          <Upload aria-hidden="true" className="h-4 w-4" />
          Drop files to attach
        </div>
      )}
      {reply !== null && (
        <div className="flex items-center gap-3 rounded-lg border-l-4 border-primary bg-muted px-3 py-2">
          <Reply aria-hidden="true" className="h-4 w-4 shrink-0 text-primary" />
          <div className="min-w-0 flex-1">
            <p className="truncate text-xs font-semibold text-primary">{`Replying to ${quotedName}`}</p>
            <p className="truncate text-xs text-muted-foreground">{replyPreview(reply)}</p>
          </div>
          <button
            type="button"
            title="Cancel reply"
            aria-label="Cancel reply"
            onClick={onClearReply}
            className="rounded-md p-1 text-muted-foreground transition-colors hover:bg-background hover:text-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
      )}
      {failure !== null && <InlineError text={failure} />}
      {queue.refusals.map((sentence) => (
        <InlineError key={sentence} text={sentence} />
      ))}
      <FileChips items={queue.items} onRemove={queue.remove} removable={!sending} />
      <div className="flex items-end gap-1">
        <AttachMenu
          onFiles={queue.add}
          onContact={shareContact}
          onLocation={() => {
            setLocating(true);
          }}
        />
        <EmojiButton field={field} value={text} onChange={changeText} />
        <div className="mx-1 flex min-w-0 flex-1 rounded-2xl border bg-muted/40 transition-colors focus-within:border-ring focus-within:bg-background">
          {/* Grows with its text up to six lines (6 × 20 px and the padding), then scrolls. */}
          <textarea
            ref={field}
            rows={1}
            value={text}
            aria-label="Message"
            placeholder="Type a message..."
            onChange={(event) => {
              changeText(event.target.value);
            }}
            onKeyDown={onKeyDown}
            onCompositionStart={() => {
              composing.current = true;
            }}
            onCompositionEnd={() => {
              composing.current = false;
            }}
            onPaste={(event) => {
              const files = pastedFiles(event);
              if (files.length > 0) queue.add(files);
            }}
            className="block max-h-[134px] min-h-[34px] w-full resize-none overflow-y-auto bg-transparent px-4 py-[7px] text-sm leading-5 text-foreground outline-none placeholder:text-muted-foreground"
          />
        </div>
        <button
          type="button"
          title="Send"
          aria-label="Send"
          aria-busy={sending}
          disabled={!canSend}
          onClick={() => {
            void send();
            field.current?.focus();
          }}
          className="flex h-9 w-9 shrink-0 items-center justify-center rounded-full bg-primary text-primary-foreground shadow-sm transition-opacity hover:opacity-90 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-background disabled:opacity-50"
        >
          {sending ? (
            <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
          ) : (
            <SendHorizontal aria-hidden="true" className="h-4 w-4" />
          )}
        </button>
      </div>
      {locating && (
        <ShareLocationDialog
          onShare={sendLocation}
          onClose={() => {
            setLocating(false);
          }}
        />
      )}
    </div>
  );
}
