import {
  CheckCheck,
  Copy,
  Forward,
  Languages,
  MailOpen,
  Pin,
  PinOff,
  Reply,
  Trash2,
} from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { FloatingMenu, MenuItem } from '../../shared/FloatingMenu';
import { chatActions, NOT_CONNECTED } from '../actions';
import { chatStore } from '../chatStore';
import type { ChatMessage } from '../types';
import { useView } from './viewContext';

interface Props {
  message: ChatMessage;
  x: number;
  y: number;
  onClose: () => void;
}

/** "{read}/{total}": total is everyone but the sender (at least one). */
function readCounts(memberCount: number, receipts: number): { read: number; total: number } {
  return { read: receipts, total: Math.max(memberCount - 1, 1) };
}

/** The message's menu: reply, copy, pin, read by, and delete for one's own. */
export function MessageMenu({ message, x, y, onClose }: Props) {
  const view = useView();
  const { conversation, myId } = view;
  const pinned = useStoreValue(chatStore, (state) =>
    state.isMessagePinned(conversation.id, message.id),
  );
  const receipts = useStoreValue(chatStore, (state) => state.getReadReceipts(message.id));
  const { read, total } = readCounts(conversation.members.length, receipts.length);
  const mine = message.sender_id === myId;
  const run = (action: () => void) => () => {
    onClose();
    try {
      action();
    } catch {
      view.notify(NOT_CONNECTED);
    }
  };

  return (
    <FloatingMenu x={x} y={y} onClose={onClose} label="Message options">
      <MenuItem
        icon={<Reply className="h-4 w-4" />}
        onSelect={run(() => {
          view.reply(message);
        })}
      >
        Reply
      </MenuItem>
      <MenuItem
        icon={<Copy className="h-4 w-4" />}
        onSelect={run(() => {
          navigator.clipboard.writeText(message.plaintext).catch((error: unknown) => {
            console.warn('Copy failed:', error);
          });
        })}
      >
        Copy text
      </MenuItem>
      <MenuItem
        icon={pinned ? <PinOff className="h-4 w-4" /> : <Pin className="h-4 w-4" />}
        onSelect={run(() => {
          if (pinned) chatActions.unpin(conversation.id, message.id);
          else chatActions.pin(conversation.id, message.id);
        })}
      >
        {pinned ? 'Unpin message' : 'Pin for everyone'}
      </MenuItem>
      <MenuItem
        icon={<CheckCheck className="h-4 w-4" />}
        onSelect={run(() => {
          view.showReadBy(message);
        })}
      >
        <span className="flex items-center justify-between gap-3">
          Read by
          <span
            className={`rounded-full px-1.5 text-[11px] tabular-nums ${
              read >= total
                ? 'bg-sky-500/15 text-sky-600 dark:text-sky-400'
                : 'bg-muted text-muted-foreground'
            }`}
          >
            {read}/{total}
          </span>
        </span>
      </MenuItem>
      <MenuItem icon={<Forward className="h-4 w-4" />} onSelect={onClose}>
        Forward
      </MenuItem>
      <MenuItem icon={<MailOpen className="h-4 w-4" />} onSelect={onClose}>
        Mark as unread
      </MenuItem>
      <MenuItem icon={<Languages className="h-4 w-4" />} onSelect={onClose}>
        Translation
      </MenuItem>
      {mine ? (
        <MenuItem
          danger
          icon={<Trash2 className="h-4 w-4" />}
          onSelect={run(() => {
            if (window.confirm("Delete this message? This can't be undone.")) {
              chatActions.deleteMessage(conversation.id, message.id);
            }
          })}
        >
          Delete
        </MenuItem>
      ) : null}
    </FloatingMenu>
  );
}
