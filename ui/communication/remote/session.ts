import { realtimeDispatcher } from '../../core/realtime/dispatcher';
// The chat's users cache is the one place the client knows people's names by id.
import { chatStore } from '../chat';
import { registerRemoteSupportHandlers } from './realtimeHandlers';
import { remoteSupport } from './remoteSupport';

/** Cached display name (else username) of a user, if the chat has loaded them. */
function cachedName(userId: string): string | undefined {
  const user = chatStore.getState().users[userId];
  return user?.display_name || user?.username || undefined;
}

/**
 * Listens for remote support events while the workspace shows; stopping ends any session (the
 * user signed out) and stops listening.
 */
export function startRemoteSupport(): () => void {
  const stop = registerRemoteSupportHandlers(realtimeDispatcher, remoteSupport, cachedName);
  return () => {
    stop();
    if (remoteSupport.currentState().status !== 'idle') remoteSupport.endSession();
  };
}
