import { Loader2, Mail } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { mailActions } from '../actions';
import { emailStore } from '../store';
import { LOAD_MORE_DISTANCE_PX, visibleThreads } from './criteria';
import { ThreadRow } from './ThreadRow';

/** The scrolling list of threads, asking for the next page near its end. */
export function ThreadList() {
  const threads = useStoreValue(emailStore, (state) => state.threads);
  const filter = useStoreValue(emailStore, (state) => state.activeFilter);
  const activeId = useStoreValue(emailStore, (state) => state.activeThreadId);
  const isLoading = useStoreValue(emailStore, (state) => state.isLoading);
  const isLoadingMore = useStoreValue(emailStore, (state) => state.isLoadingMore);
  const hasMore = useStoreValue(emailStore, (state) => state.hasMore);
  const scroller = useRef<HTMLDivElement>(null);
  const shown = useMemo(() => visibleThreads(threads, filter), [threads, filter]);

  const checkEnd = useCallback(() => {
    const element = scroller.current;
    if (element === null) return;
    const left = element.scrollHeight - element.scrollTop - element.clientHeight;
    if (left <= LOAD_MORE_DISTANCE_PX) void mailActions.loadMore();
  }, []);

  // A page that does not fill the pane leaves nothing to scroll: ask again once it shows.
  useEffect(() => {
    if (!isLoading && !isLoadingMore && hasMore && threads.length > 0) checkEnd();
  }, [threads.length, isLoading, isLoadingMore, hasMore, checkEnd]);

  const open = useCallback((threadId: string) => {
    mailActions.openThread(threadId);
  }, []);

  if (isLoading && threads.length === 0) {
    return (
      <div className="flex flex-1 items-center justify-center gap-2 text-sm text-muted-foreground">
        <Loader2 className="h-4 w-4 animate-spin" aria-hidden />
        Loading emails...
      </div>
    );
  }
  if (shown.length === 0) {
    return (
      <div className="flex flex-1 flex-col items-center justify-center gap-2 text-sm text-muted-foreground">
        <Mail className="h-8 w-8 opacity-40" aria-hidden />
        No emails found
      </div>
    );
  }
  return (
    <div
      ref={scroller}
      onScroll={checkEnd}
      data-testid="mail-thread-list"
      className="min-h-0 flex-1 overflow-y-auto"
    >
      {shown.map((thread) => (
        <ThreadRow key={thread.id} thread={thread} active={thread.id === activeId} onOpen={open} />
      ))}
      <div className="py-3 text-center text-xs text-muted-foreground">
        {isLoadingMore ? (
          <span className="inline-flex items-center gap-1.5">
            <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden />
            Loading more...
          </span>
        ) : hasMore ? null : (
          'No more emails'
        )}
      </div>
    </div>
  );
}
