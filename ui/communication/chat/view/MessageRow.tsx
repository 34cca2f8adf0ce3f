import { memo, useState } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { relativeTime } from '../../../core/time/relativeTime';
import { ImageGrid, MessageBody, senderColour } from '../../display';
import { Avatar } from '../../shared/Avatar';
import { nameOf } from '../../shared/names';
import { readAttachment, readLocation } from '../bodies';
import { chatStore } from '../chatStore';
import type { ChatMessage } from '../types';
import { HoverBar } from './HoverBar';
import { InlineEditor } from './InlineEditor';
import { MessageMenu } from './MessageMenu';
import { MetaLine } from './MetaLine';
import { ReactionChips } from './ReactionChips';
import { ReplyQuote } from './ReplyQuote';
import { useView } from './viewContext';

interface SenderProps {
  senderId: string;
  /** Whether the previous row has the same sender (no avatar or name then). */
  continued: boolean;
  isGroup: boolean;
  mine: boolean;
}

function useSender({ senderId, continued, isGroup, mine }: SenderProps) {
  const user = useStoreValue(chatStore, (state) => state.users[senderId]);
  const users = useStoreValue(chatStore, (state) => state.users);
  const showSender = isGroup && !mine;
  return {
    showSender,
    showName: showSender && !continued,
    name: nameOf(users, senderId),
    avatar: user?.avatar_url,
  };
}

function SenderAvatar({
  senderId,
  continued,
  name,
  value,
}: {
  senderId: string;
  continued: boolean;
  name: string;
  value: string | null | undefined;
}) {
  const { openSenderMenu } = useView();
  if (continued) return <span className="w-8 shrink-0" aria-hidden />;
  const open = (event: React.MouseEvent) => {
    event.preventDefault();
    openSenderMenu(senderId, event.clientX, event.clientY);
  };
  return (
    <button
      type="button"
      onClick={open}
      onContextMenu={open}
      className="mt-5 shrink-0 self-start"
      aria-label={`${name} options`}
    >
      <Avatar value={value} name={name} size="sm" tint={senderColour(senderId)} />
    </button>
  );
}

function SenderName({ senderId, name }: { senderId: string; name: string }) {
  const { openSenderMenu } = useView();
  const open = (event: React.MouseEvent) => {
    event.preventDefault();
    openSenderMenu(senderId, event.clientX, event.clientY);
  };
  return (
    <button
      type="button"
      onClick={open}
      onContextMenu={open}
      className="mb-0.5 px-1 text-left text-xs font-semibold hover:underline"
      style={{ color: senderColour(senderId) }}
    >
      {name}
    </button>
  );
}

interface RowProps {
  message: ChatMessage;
  continued: boolean;
}

/** A row of the list: the message's anchor, its side, and the sender's picture in groups. */
function RowFrame({
  messageId,
  testId,
  senderId,
  sender,
  mine,
  continued,
  children,
}: {
  messageId: string;
  testId: string;
  senderId: string;
  sender: ReturnType<typeof useSender>;
  mine: boolean;
  continued: boolean;
  children: React.ReactNode;
}) {
  return (
    <div
      id={`msg-${messageId}`}
      data-testid={testId}
      data-mine={mine ? 'true' : 'false'}
      className={`flex gap-2 px-4 ${continued ? 'pt-0.5' : 'pt-2'} ${mine ? 'justify-end' : 'justify-start'}`}
    >
      {sender.showSender ? (
        <SenderAvatar
          senderId={senderId}
          continued={continued}
          name={sender.name}
          value={sender.avatar}
        />
      ) : null}
      {children}
    </div>
  );
}

/** One message: a system pill, or a bubble with its quote, body, reactions and meta line. */
export const MessageRow = memo(function MessageRow({ message, continued }: RowProps) {
  const view = useView();
  const { conversation, myId } = view;
  const mine = message.sender_id === myId;
  const isGroup = conversation.conversation_type === 'group';
  const sender = useSender({ senderId: message.sender_id, continued, isGroup, mine });
  const pinned = useStoreValue(chatStore, (state) =>
    state.isMessagePinned(conversation.id, message.id),
  );
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const highlighted = view.highlightedId === message.id;

  if (message.message_type === 'system') {
    return (
      <div id={`msg-${message.id}`} className="flex justify-center px-4 py-2">
        <span className="rounded-full bg-muted px-3 py-1 text-xs text-muted-foreground">
          {message.plaintext}
          <span className="ml-2 opacity-70">{relativeTime(message.created_at)}</span>
        </span>
      </div>
    );
  }

  const editing = view.editingId === message.id;
  const attachment = message.message_type === 'text' ? null : readAttachment(message.plaintext);
  const isImage = attachment?.mime_type.startsWith('image/') ?? false;
  const canEdit =
    mine && message.message_type === 'text' && readLocation(message.plaintext, true) === null;
  const bubble = mine
    ? 'bg-primary text-primary-foreground rounded-br-md'
    : 'bg-muted text-foreground rounded-bl-md';

  return (
    <RowFrame
      messageId={message.id}
      testId="message"
      senderId={message.sender_id}
      sender={sender}
      mine={mine}
      continued={continued}
    >
      <div
        className={`group/message relative flex max-w-[72%] flex-col ${mine ? 'items-end' : 'items-start'}`}
      >
        {sender.showName ? <SenderName senderId={message.sender_id} name={sender.name} /> : null}
        <div
          className={`max-w-full break-words rounded-2xl text-sm shadow-sm transition-shadow ${
            isImage ? 'overflow-hidden p-1' : 'px-3 py-2'
          } ${bubble} ${highlighted ? 'ring-2 ring-amber-400 ring-offset-2 ring-offset-background' : ''}`}
        >
          {message.reply_to_id ? <ReplyQuote replyToId={message.reply_to_id} mine={mine} /> : null}
          {editing ? (
            <InlineEditor message={message} />
          ) : (
            <MessageBody message={message} onOpenImage={view.openImage} />
          )}
        </div>
        <ReactionChips messageId={message.id} mine={mine} />
        <MetaLine message={message} mine={mine} pinned={pinned} />
        {editing ? null : (
          <HoverBar
            messageId={message.id}
            canEdit={canEdit}
            mine={mine}
            onMore={(x, y) => {
              setMenu({ x, y });
            }}
          />
        )}
        {menu === null ? null : (
          <MessageMenu
            message={message}
            x={menu.x}
            y={menu.y}
            onClose={() => {
              setMenu(null);
            }}
          />
        )}
      </div>
    </RowFrame>
  );
});

/** Images sent in one burst: one bubble with a grid, no actions or ticks. */
export const ImageRunRow = memo(function ImageRunRow({
  messages,
  images,
  continued,
}: {
  messages: ChatMessage[];
  images: Parameters<typeof ImageGrid>[0]['images'];
  continued: boolean;
}) {
  const view = useView();
  const first = messages[0];
  const isGroup = view.conversation.conversation_type === 'group';
  const mine = first?.sender_id === view.myId;
  const sender = useSender({ senderId: first?.sender_id ?? '', continued, isGroup, mine });
  if (first === undefined) return null;
  return (
    <RowFrame
      messageId={first.id}
      testId="image-run"
      senderId={first.sender_id}
      sender={sender}
      mine={mine}
      continued={continued}
    >
      <div className={`flex flex-col ${mine ? 'items-end' : 'items-start'}`}>
        {sender.showName ? <SenderName senderId={first.sender_id} name={sender.name} /> : null}
        <div
          className={`overflow-hidden rounded-2xl p-1 shadow-sm ${mine ? 'bg-primary' : 'bg-muted'}`}
        >
          <ImageGrid images={images} onOpenImage={view.openImage} />
        </div>
        <div className={`mt-0.5 flex gap-1 px-1 text-[10px] text-muted-foreground`}>
          <time dateTime={first.created_at}>{relativeTime(first.created_at)}</time>
          {mine ? <span>{`${String(messages.length)} photos ✓`}</span> : null}
        </div>
      </div>
    </RowFrame>
  );
});
