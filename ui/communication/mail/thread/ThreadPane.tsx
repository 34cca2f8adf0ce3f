import { Forward, Inbox, Loader2, MailPlus, Reply, ReplyAll } from 'lucide-react';
import { Suspense, useEffect, useState } from 'react';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { mailActions } from '../actions';
import { hasSeveralRecipients } from '../format';
import { ReplyComposer } from '../lazyParts';
import { emailStore } from '../store';
import type { EmailMessage, EmailThread } from '../types';
import { InternalNotes } from './InternalNotes';
import { MessageCard, type AnswerMode } from './MessageCard';
import { ThreadHeader } from './ThreadHeader';

const NO_MESSAGES: EmailMessage[] = [];

interface Answer {
  messageId: string;
  mode: AnswerMode;
  /** Under the messages rather than under the answered one. */
  inline: boolean;
}

const answerButton =
  'inline-flex items-center gap-1.5 rounded-md border bg-card px-3 py-1.5 text-sm hover:bg-muted';

function Composer({
  thread,
  message,
  answer,
  onClose,
}: {
  thread: EmailThread;
  message: EmailMessage;
  answer: Answer;
  onClose: () => void;
}) {
  return (
    <Suspense fallback={<Loader2 className="mx-auto h-5 w-5 animate-spin text-muted-foreground" />}>
      <ReplyComposer
        thread={thread}
        message={message}
        mode={answer.mode}
        onClose={onClose}
        onSent={() => {
          onClose();
          void mailActions.reloadMessages(thread.id);
        }}
      />
    </Suspense>
  );
}

function OpenThread({ thread, orgId }: { thread: EmailThread; orgId: string }) {
  const messages = useStoreValue(emailStore, (state) => state.messages[thread.id] ?? NO_MESSAGES);
  const noteCount = useStoreValue(emailStore, (state) => state.comments[thread.id]?.length ?? 0);
  const loaded = useStoreValue(emailStore, (state) => state.messages[thread.id] !== undefined);
  const [tab, setTab] = useState<'messages' | 'notes'>('messages');
  const [answer, setAnswer] = useState<Answer | null>(null);
  const last = messages[messages.length - 1];
  const answered =
    answer === null ? undefined : messages.find((message) => message.id === answer.messageId);
  const closeAnswer = () => {
    setAnswer(null);
  };
  const tabButton = (key: 'messages' | 'notes', label: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === key}
      onClick={() => {
        setTab(key);
      }}
      className={`border-b-2 px-1 pb-2 text-sm font-medium ${
        tab === key
          ? 'border-primary text-foreground'
          : 'border-transparent text-muted-foreground hover:text-foreground'
      }`}
    >
      {label}
    </button>
  );
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col">
      <ThreadHeader thread={thread} />
      <div role="tablist" className="flex gap-5 border-b px-6 pt-3">
        {tabButton('messages', `Messages (${String(messages.length)})`)}
        {tabButton('notes', `Internal Notes (${String(noteCount)})`)}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto bg-muted/20 px-6 py-4">
        {tab === 'notes' ? (
          <InternalNotes threadId={thread.id} />
        ) : !loaded ? (
          <div className="flex justify-center py-10">
            <Loader2 className="h-5 w-5 animate-spin text-muted-foreground" aria-hidden />
          </div>
        ) : (
          <div className="flex flex-col gap-4">
            {messages.map((message) => (
              <div key={message.id} className="flex flex-col gap-3">
                <MessageCard
                  orgId={orgId}
                  message={message}
                  onAnswer={(target, mode) => {
                    setAnswer({ messageId: target.id, mode, inline: false });
                  }}
                />
                {answer !== null && !answer.inline && answered?.id === message.id ? (
                  <Composer
                    thread={thread}
                    message={message}
                    answer={answer}
                    onClose={closeAnswer}
                  />
                ) : null}
              </div>
            ))}
            {last !== undefined && answer?.inline === true && answered !== undefined ? (
              <Composer thread={thread} message={answered} answer={answer} onClose={closeAnswer} />
            ) : last !== undefined && answer === null ? (
              <div className="flex flex-wrap gap-2">
                <button
                  type="button"
                  className={answerButton}
                  onClick={() => {
                    setAnswer({ messageId: last.id, mode: 'reply', inline: true });
                  }}
                >
                  <Reply className="h-4 w-4" aria-hidden />
                  Reply
                </button>
                {hasSeveralRecipients(last) ? (
                  <button
                    type="button"
                    className={answerButton}
                    onClick={() => {
                      setAnswer({ messageId: last.id, mode: 'replyAll', inline: true });
                    }}
                  >
                    <ReplyAll className="h-4 w-4" aria-hidden />
                    Reply All
                  </button>
                ) : null}
                <button
                  type="button"
                  className={answerButton}
                  onClick={() => {
                    setAnswer({ messageId: last.id, mode: 'forward', inline: true });
                  }}
                >
                  <Forward className="h-4 w-4" aria-hidden />
                  Forward
                </button>
              </div>
            ) : null}
          </div>
        )}
      </div>
    </div>
  );
}

/** The right column: the open thread, or what to do when none is open. */
export function ThreadPane({ onConnect }: { onConnect: () => void }) {
  const activeId = useStoreValue(emailStore, (state) => state.activeThreadId);
  const thread = useStoreValue(emailStore, (state) =>
    state.threads.find((candidate) => candidate.id === state.activeThreadId),
  );
  const noAccount = useStoreValue(
    emailStore,
    (state) => state.accounts.length === 0 && !state.isLoading,
  );
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);

  useEffect(() => {
    if (activeId !== null) void mailActions.loadThreadContent(activeId);
  }, [activeId]);

  if (activeId !== null && thread !== undefined && orgId !== null) {
    return <OpenThread key={thread.id} thread={thread} orgId={orgId} />;
  }
  return (
    <div className="flex h-full min-w-0 flex-1 flex-col items-center justify-center gap-3 text-center">
      <span className="flex h-14 w-14 items-center justify-center rounded-full bg-primary/10 text-primary">
        <Inbox className="h-7 w-7" aria-hidden />
      </span>
      <h3 className="font-medium">
        {activeId !== null ? 'Thread not found' : 'Select a conversation to read'}
      </h3>
      {activeId === null && noAccount ? (
        <>
          <p className="text-sm text-muted-foreground">No email accounts connected yet</p>
          <button
            type="button"
            onClick={onConnect}
            className="inline-flex items-center gap-2 rounded-md bg-primary px-3 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90"
          >
            <MailPlus className="h-4 w-4" aria-hidden />
            Connect Email Account
          </button>
        </>
      ) : null}
    </div>
  );
}
