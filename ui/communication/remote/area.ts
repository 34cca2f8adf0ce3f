import { lazyScreen, overlays } from '../../core/workspace/slots';
import { addWorkspaceStartHook } from '../../core/workspace/startHooks';

let installed = false;

/**
 * Puts remote support into the workspace: its overlay (cards, request dialog, viewer, sharing
 * banner) and its realtime handlers, which listen while the workspace shows. The code loads
 * after sign-in, never with the sign-in screen.
 */
export function installRemoteSupportArea(): void {
  if (installed) return;
  installed = true;
  overlays.fill(
    'remote-support',
    lazyScreen(async () => (await import('./RemoteSupportOverlay')).RemoteSupportOverlay),
  );
  addWorkspaceStartHook(() => {
    let stop: (() => void) | null = null;
    let stopped = false;
    import('./session')
      .then(({ startRemoteSupport }) => {
        if (!stopped) stop = startRemoteSupport();
      })
      .catch((error: unknown) => {
        console.error('[RemoteSupport] could not start:', error);
      });
    return () => {
      stopped = true;
      stop?.();
    };
  });
}
