import { authStore } from '../../core/auth/authStore';
import { orgStore } from '../../core/orgs/orgStore';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { mailActions } from './actions';
import { registerMailHandlers } from './realtimeHandlers';
import { emailStore } from './store';

/**
 * Runs mail while the workspace is mounted: the realtime handlers, and a clean store whenever
 * the organisation or the signed-in user changes, so no mail of another one ever shows.
 */
export function startMail(): () => void {
  const stopHandlers = registerMailHandlers(realtimeDispatcher, {
    store: emailStore,
    onThreadChanged: (threadId) => void mailActions.reloadMessages(threadId),
    onUnreadUnknown: () => void mailActions.refreshUnread(),
  });
  let orgId = orgStore.getState().activeOrg?.id ?? null;
  let userId = authStore.getState().userId;
  const forget = () => {
    mailActions.forgetLoads();
    emailStore.getState().reset();
  };
  const stopOrg = orgStore.subscribe((state) => {
    const next = state.activeOrg?.id ?? null;
    if (next === orgId) return;
    orgId = next;
    forget();
  });
  const stopAuth = authStore.subscribe((state) => {
    if (state.userId === userId) return;
    userId = state.userId;
    forget();
  });
  return () => {
    stopOrg();
    stopAuth();
    stopHandlers();
  };
}
