import { Loader2 } from 'lucide-react';
import { Suspense, useEffect, useState } from 'react';
import { orgStore } from '../../core/orgs/orgStore';
import { useStoreValue } from '../../core/store/createStore';
import {
  NAVIGATE_EVENT,
  takeNavParams,
  type NavigateDetail,
} from '../../core/workspace/navigation';
import { mailActions } from './actions';
import { MailAccountsDialog, NewMessageWindow } from './lazyParts';
import { MailSidebar } from './list/MailSidebar';
import { ThreadListPane } from './list/ThreadListPane';
import { emailStore } from './store';
import { ThreadPane } from './thread/ThreadPane';

const threadIdOf = (params: Record<string, unknown> | null | undefined): string | null => {
  const id = params?.threadId;
  return typeof id === 'string' && id !== '' ? id : null;
};

/** Reloads the list whenever the organisation or a list criterion changes. */
function useListCriteria(): void {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const accountId = useStoreValue(emailStore, (state) => state.activeAccountId);
  const filter = useStoreValue(emailStore, (state) => state.activeFilter);
  const folder = useStoreValue(emailStore, (state) => state.activeFolder);
  const search = useStoreValue(emailStore, (state) => state.searchQuery);
  useEffect(() => {
    if (orgId !== null) void mailActions.reload();
  }, [orgId, accountId, filter, folder, search]);
}

/** Opens the thread a navigation asks for: the one pending at mount, and any that comes later. */
function useThreadNavigation(): void {
  useEffect(() => {
    const pending = threadIdOf(takeNavParams());
    if (pending !== null) void mailActions.openFromElsewhere(pending);
    const onNavigate = (event: Event) => {
      const detail = (event as CustomEvent<Partial<NavigateDetail> | null>).detail;
      if (detail?.tab !== 'mail') return;
      const threadId = threadIdOf(detail.params);
      if (threadId === null) return;
      takeNavParams();
      void mailActions.openFromElsewhere(threadId);
    };
    window.addEventListener(NAVIGATE_EVENT, onNavigate);
    return () => {
      window.removeEventListener(NAVIGATE_EVENT, onNavigate);
    };
  }, []);
}

const spinner = (
  <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/30">
    <Loader2 className="h-6 w-6 animate-spin text-white" aria-hidden />
  </div>
);

/** The Mail tab: folders, the thread list and the open thread. */
export function MailScreen() {
  const [composing, setComposing] = useState(false);
  const [settings, setSettings] = useState(false);
  useListCriteria();
  useThreadNavigation();
  return (
    <div className="flex h-full min-w-0 flex-1 bg-background">
      <MailSidebar
        onCompose={() => {
          setComposing(true);
        }}
        onSettings={() => {
          setSettings(true);
        }}
      />
      <ThreadListPane />
      <ThreadPane
        onConnect={() => {
          setSettings(true);
        }}
      />
      {composing ? (
        <Suspense fallback={null}>
          <NewMessageWindow
            onClose={() => {
              setComposing(false);
            }}
          />
        </Suspense>
      ) : null}
      {settings ? (
        <Suspense fallback={spinner}>
          <MailAccountsDialog
            onClose={() => {
              setSettings(false);
              void mailActions.reload();
            }}
          />
        </Suspense>
      ) : null}
    </div>
  );
}
