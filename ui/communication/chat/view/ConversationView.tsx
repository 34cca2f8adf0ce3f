import { Loader2, WifiOff } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { authStore } from '../../../core/auth/authStore';
import { useStoreValue } from '../../../core/store/createStore';
import { ImageViewer, viewerImages } from '../../display';
import { GroupInfoDialog, MembersDialog } from '../../groups';
import { chatActions } from '../actions';
import { chatStore } from '../chatStore';
import { Composer, DirectMessageDialog, type ComposerHandle } from '../composer';
import type { ChatMessage, Conversation } from '../types';
import { ConversationHeader } from './ConversationHeader';
import { MessageList, type MessageListHandle } from './MessageList';
import { PinnedBar } from './PinnedBar';
import { ReadByDialog } from './ReadByDialog';
import { SenderMenu } from './SenderMenu';
import { ViewContext, type ViewActions } from './viewContext';

const NO_MESSAGES: ChatMessage[] = [];
const NOTICE_MS = 4000;
const HIGHLIGHT_MS = 1600;

type Dialog =
  | { kind: 'info' }
  | { kind: 'members' }
  | { kind: 'read-by'; message: ChatMessage }
  | { kind: 'viewer'; attachmentId: string }
  | { kind: 'direct'; userId: string }
  | { kind: 'sender'; userId: string; x: number; y: number };

/** Marks the conversation read whenever its last message changes or the user comes back. */
function useReadMarks(conversationId: string, messages: ChatMessage[]) {
  const lastId = messages[messages.length - 1]?.id;
  useEffect(() => {
    if (lastId !== undefined) chatActions.markRead(conversationId);
  }, [conversationId, lastId]);
  useEffect(() => {
    const back = () => {
      chatActions.markRead(conversationId);
    };
    window.addEventListener('focus', back);
    document.addEventListener('visibilitychange', back);
    return () => {
      window.removeEventListener('focus', back);
      document.removeEventListener('visibilitychange', back);
    };
  }, [conversationId]);
}

interface ConversationViewProps {
  conversation: Conversation;
  /** Without the header: the form shown beside a call. */
  compact?: boolean;
}

/** One open conversation: header, pins, messages and the composer. */
export function ConversationView({ conversation, compact = false }: ConversationViewProps) {
  const conversationId = conversation.id;
  const myId = useStoreValue(authStore, (state) => state.userId);
  const messages =
    useStoreValue(chatStore, (state) => state.messages[conversationId]) ?? NO_MESSAGES;
  const users = useStoreValue(chatStore, (state) => state.users);
  const [loading, setLoading] = useState(true);
  const [replyTo, setReplyTo] = useState<ChatMessage | null>(null);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [highlightedId, setHighlightedId] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [dialog, setDialog] = useState<Dialog | null>(null);
  const list = useRef<MessageListHandle>(null);
  const composer = useRef<ComposerHandle>(null);

  // The view is keyed by conversation, so `loading` starts true for each one.
  useEffect(() => {
    let live = true;
    void chatActions
      .openConversation(conversationId, () => live)
      .finally(() => {
        if (live) setLoading(false);
      });
    return () => {
      live = false;
    };
  }, [conversationId]);

  useReadMarks(conversationId, messages);

  useEffect(() => {
    if (notice === null) return;
    const timer = setTimeout(() => {
      setNotice(null);
    }, NOTICE_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [notice]);

  useEffect(() => {
    if (highlightedId === null) return;
    const timer = setTimeout(() => {
      setHighlightedId(null);
    }, HIGHLIGHT_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [highlightedId]);

  const loadOlder = useCallback(() => chatActions.loadOlder(conversationId), [conversationId]);

  const actions = useMemo<ViewActions>(
    () => ({
      conversation,
      myId,
      editingId,
      highlightedId,
      reply: (message) => {
        setReplyTo(message);
        composer.current?.focus();
      },
      startEdit: setEditingId,
      stopEdit: () => {
        setEditingId(null);
      },
      jumpTo: (messageId) => {
        if (list.current?.scrollToMessage(messageId)) setHighlightedId(messageId);
      },
      openImage: (attachmentId) => {
        setDialog({ kind: 'viewer', attachmentId });
      },
      showReadBy: (message) => {
        setDialog({ kind: 'read-by', message });
      },
      openSenderMenu: (userId, x, y) => {
        setDialog({ kind: 'sender', userId, x, y });
      },
      notify: setNotice,
    }),
    [conversation, myId, editingId, highlightedId],
  );

  const close = () => {
    setDialog(null);
  };
  const replyName =
    replyTo === null
      ? ''
      : replyTo.sender_id === myId
        ? 'yourself'
        : (users[replyTo.sender_id]?.display_name ?? replyTo.sender_id.slice(0, 8));
  const directUser = dialog?.kind === 'direct' ? users[dialog.userId] : undefined;

  return (
    <ViewContext.Provider value={actions}>
      <div className="relative flex h-full min-h-0 flex-col">
        {compact ? null : (
          <ConversationHeader
            onShowInfo={() => {
              setDialog({ kind: 'info' });
            }}
            onShowMembers={() => {
              setDialog({ kind: 'members' });
            }}
          />
        )}
        <PinnedBar />
        {messages.length === 0 ? (
          <div className="flex flex-1 items-center justify-center text-sm text-muted-foreground">
            {loading ? (
              <span className="inline-flex items-center gap-2">
                <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
                Loading messages...
              </span>
            ) : (
              'No messages yet. Say hello!'
            )}
          </div>
        ) : (
          <MessageList ref={list} messages={messages} myId={myId} loadOlder={loadOlder} />
        )}
        {notice === null ? null : (
          <div
            role="status"
            className="absolute bottom-24 left-1/2 z-20 flex -translate-x-1/2 items-center gap-2 rounded-full bg-foreground px-4 py-2 text-xs font-medium text-background shadow-lg"
          >
            {notice === 'Not connected' ? <WifiOff className="h-3.5 w-3.5" aria-hidden /> : null}
            {notice}
          </div>
        )}
        <Composer
          conversationId={conversationId}
          replyTo={replyTo}
          replyName={replyName}
          onClearReply={() => {
            setReplyTo(null);
          }}
          ref={composer}
        />
      </div>
      {dialog?.kind === 'info' ? (
        <GroupInfoDialog conversationId={conversationId} onClose={close} />
      ) : null}
      {dialog?.kind === 'members' ? (
        <MembersDialog conversationId={conversationId} onClose={close} />
      ) : null}
      {dialog?.kind === 'read-by' ? (
        <ReadByDialog message={dialog.message} onClose={close} />
      ) : null}
      {dialog?.kind === 'viewer' ? (
        <ImageViewer
          images={viewerImages(messages)}
          startAttachmentId={dialog.attachmentId}
          onClose={close}
        />
      ) : null}
      {dialog?.kind === 'sender' ? (
        <SenderMenu
          userId={dialog.userId}
          x={dialog.x}
          y={dialog.y}
          onClose={close}
          onDirectMessage={(userId) => {
            setDialog({ kind: 'direct', userId });
          }}
        />
      ) : null}
      {directUser === undefined ? null : <DirectMessageDialog user={directUser} onClose={close} />}
    </ViewContext.Provider>
  );
}
