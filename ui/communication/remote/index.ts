// What other areas use of remote support. The overlay and the event handling load on their own
// (see area.ts).
import { DEFAULT_REASON } from './manager';
import { sessionFromAnswer } from './remoteApi';
import { remoteSupport } from './remoteSupport';

export { installRemoteSupportArea } from './area';
export { isRemoteSessionRunning, useRemoteSession, useRemoteSessionRunning } from './hooks';
export { remoteSupport } from './remoteSupport';
export type { RemoteSessionState, RemoteRole, RemoteStatus } from './types';

/**
 * Asks a user for a look at their screen ("Remote Support" in a direct conversation). Does
 * nothing while a session is already under way; progress and errors show in the overlay.
 */
export function requestRemoteSupport(targetUserId: string, targetName: string): void {
  void remoteSupport.requestSession(targetUserId, targetName || 'User', DEFAULT_REASON);
}

/**
 * Asks a user for a look at their screen through another service call that makes the session
 * (remote support launched from a helpdesk ticket). The call's answer must carry the session's
 * id; from there the session runs as any other, and a failure shows in the overlay.
 */
export function requestRemoteSupportThrough(
  targetUserId: string,
  targetName: string,
  reason: string,
  create: () => Promise<unknown>,
): void {
  void remoteSupport.requestSession(targetUserId, targetName || 'User', reason, async () =>
    sessionFromAnswer(await create()),
  );
}
