import { useStoreValue } from '../../core/store/createStore';
import type { RemoteSupportManager } from './manager';
import { remoteSupport } from './remoteSupport';
import { isSessionRunning, type RemoteSessionState } from './types';

/** One value of the window's session state; the caller renders again when it changes. */
export function useRemoteSession<T>(
  select: (state: RemoteSessionState) => T,
  manager: RemoteSupportManager = remoteSupport,
): T {
  return useStoreValue(manager.store, select);
}

/** Whether a session (in either role) is under way: requesting, pending, connecting or active. */
export const useRemoteSessionRunning = (): boolean => useRemoteSession(isSessionRunning);

/** The same, read once outside a screen. */
export const isRemoteSessionRunning = (): boolean => isSessionRunning(remoteSupport.currentState());
