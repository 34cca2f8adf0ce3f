import { useVirtualizer } from '@tanstack/react-virtual';
import { Loader2 } from 'lucide-react';
import {
  forwardRef,
  useCallback,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from 'react';
import { groupImageRuns, type DisplayItem } from '../../display';
import type { ChatMessage } from '../types';
import { ImageRunRow, MessageRow } from './MessageRow';

/** Distance from the bottom, in pixels, within which the list follows new messages. */
const FOLLOW_DISTANCE = 120;
/** Distance from the top at which older messages are fetched. */
const OLDER_DISTANCE = 400;

export interface MessageListHandle {
  /** Scrolls a loaded message to the middle; false when it is not loaded. */
  scrollToMessage: (messageId: string) => boolean;
  scrollToBottom: () => void;
}

interface Props {
  messages: ChatMessage[];
  myId: string | null;
  /** Fetches older messages; answers how many were added (0 at the start). */
  loadOlder: () => Promise<number>;
}

const senderOf = (item: DisplayItem): ChatMessage | undefined =>
  item.kind === 'message' ? item.message : item.messages[0];

function continues(previous: DisplayItem | undefined, item: DisplayItem): boolean {
  const before = previous === undefined ? undefined : senderOf(previous);
  const current = senderOf(item);
  return (
    before !== undefined &&
    current !== undefined &&
    before.message_type !== 'system' &&
    current.message_type !== 'system' &&
    before.sender_id === current.sender_id
  );
}

/**
 * The conversation's messages, oldest at the top. Only the rows in and near the viewport exist
 * in the page, so a conversation of any length opens and scrolls at the same speed. The list
 * follows new messages while the reader is at the bottom (and always for their own), keeps its
 * place when older messages are prepended, and fetches those when the reader nears the top.
 */
export const MessageList = forwardRef<MessageListHandle, Props>(function MessageList(
  { messages, myId, loadOlder },
  handle,
) {
  const scroller = useRef<HTMLDivElement>(null);
  const items = useMemo(() => groupImageRuns(messages), [messages]);
  const [olderState, setOlderState] = useState<'idle' | 'loading' | 'done'>('idle');
  const atBottom = useRef(true);
  const lastKey = useRef<string | undefined>(undefined);
  const firstKey = useRef<string | undefined>(undefined);
  const totalBefore = useRef(0);

  const virtualizer = useVirtualizer({
    count: items.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => 64,
    overscan: 8,
    getItemKey: (index) => items[index]?.key ?? index,
    // Rows follow the scroll in React's next render rather than one forced inside the scroll
    // event, which would also leave the layout dirty for the scroll handler below to redo.
    useFlushSync: false,
  });

  const scrollToBottom = useCallback(() => {
    if (items.length === 0) return;
    virtualizer.scrollToIndex(items.length - 1, { align: 'end' });
  }, [items.length, virtualizer]);

  useImperativeHandle(
    handle,
    () => ({
      scrollToMessage(messageId) {
        const index = items.findIndex(
          (item) =>
            (item.kind === 'message' && item.message.id === messageId) ||
            (item.kind === 'images' && item.messages.some((message) => message.id === messageId)),
        );
        if (index < 0) return false;
        virtualizer.scrollToIndex(index, { align: 'center' });
        return true;
      },
      scrollToBottom,
    }),
    [items, virtualizer, scrollToBottom],
  );

  // New rows: keep the reader's place when older ones came in at the top; follow new ones at
  // the bottom when the reader was there or wrote them.
  useLayoutEffect(() => {
    const first = items[0]?.key;
    const last = items[items.length - 1];
    const element = scroller.current;
    if (element && firstKey.current !== undefined && first !== firstKey.current) {
      const grown = virtualizer.getTotalSize() - totalBefore.current;
      if (grown > 0 && last?.key === lastKey.current) element.scrollTop += grown;
    }
    if (last !== undefined && last.key !== lastKey.current) {
      const ownNew = senderOf(last)?.sender_id === myId;
      if (lastKey.current === undefined || atBottom.current || ownNew) scrollToBottom();
    }
    firstKey.current = first;
    lastKey.current = last?.key;
    totalBefore.current = virtualizer.getTotalSize();
  }, [items, myId, scrollToBottom, virtualizer]);

  const fetchOlder = useCallback(() => {
    if (olderState !== 'idle') return;
    setOlderState('loading');
    totalBefore.current = virtualizer.getTotalSize();
    loadOlder().then(
      (added) => {
        setOlderState(added === 0 ? 'done' : 'idle');
      },
      (error: unknown) => {
        console.error('Failed to load older messages:', error);
        setOlderState('idle');
      },
    );
  }, [olderState, loadOlder, virtualizer]);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const onScroll = () => {
      atBottom.current =
        element.scrollHeight - element.scrollTop - element.clientHeight < FOLLOW_DISTANCE;
      if (element.scrollTop < OLDER_DISTANCE && messages.length > 0) fetchOlder();
    };
    element.addEventListener('scroll', onScroll, { passive: true });
    return () => {
      element.removeEventListener('scroll', onScroll);
    };
  }, [fetchOlder, messages.length]);

  const rows = virtualizer.getVirtualItems();
  return (
    <div
      ref={scroller}
      data-testid="message-list"
      className="relative min-h-0 flex-1 overflow-y-auto overscroll-contain"
    >
      {olderState === 'loading' ? (
        <div className="sticky top-0 z-10 flex justify-center py-2">
          <span className="inline-flex items-center gap-2 rounded-full bg-card px-3 py-1 text-xs text-muted-foreground shadow">
            <Loader2 className="h-3 w-3 animate-spin" aria-hidden />
            Loading earlier messages...
          </span>
        </div>
      ) : null}
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {rows.map((row) => {
          const item = items[row.index];
          if (item === undefined) return null;
          const continued = continues(items[row.index - 1], item);
          return (
            <div
              key={row.key}
              data-index={row.index}
              ref={virtualizer.measureElement}
              className="absolute left-0 top-0 w-full"
              style={{ transform: `translateY(${String(row.start)}px)` }}
            >
              {item.kind === 'message' ? (
                <MessageRow message={item.message} continued={continued} />
              ) : (
                <ImageRunRow messages={item.messages} images={item.images} continued={continued} />
              )}
            </div>
          );
        })}
      </div>
      <div className="h-3" aria-hidden />
    </div>
  );
});
