import { lazyScreen, screens } from '../core/workspace/slots';
import { addWorkspaceStartHook } from '../core/workspace/startHooks';
import { installCallsArea } from './calls/area';
import { installContactsArea } from './contacts/area';
import { installGroupsArea } from './groups/area';
import { installMailArea } from './mail/area';
import { installNotificationsArea } from './notifications/area';
import { installRemoteSupportArea } from './remote/area';
import { installSearchArea } from './search/area';

/**
 * Puts the communication screens into the workspace. Their code, and the chat's event handling,
 * load after sign-in, never with the sign-in screen.
 */
export function installCommunicationAreas(): void {
  screens.fill(
    'chats.list',
    lazyScreen(async () => (await import('./chat/list/ConversationList')).ConversationList),
  );
  screens.fill(
    'chats.main',
    lazyScreen(async () => (await import('./chat/view/ChatPane')).ChatPane),
  );
  installGroupsArea();
  installCallsArea();
  installContactsArea();
  installRemoteSupportArea();
  installMailArea();
  installSearchArea();
  installNotificationsArea();
  addWorkspaceStartHook(() => {
    let stop: (() => void) | null = null;
    let stopped = false;
    import('./chat/session')
      .then(({ startChat }) => {
        if (!stopped) stop = startChat();
      })
      .catch((error: unknown) => {
        console.error('[Chat] could not start:', error);
      });
    return () => {
      stopped = true;
      stop?.();
    };
  });
}
