import { lazyScreen, overlays, screens } from '../../core/workspace/slots';
import { addWorkspaceStartHook } from '../../core/workspace/startHooks';

/**
 * Puts calls into the workspace: the Calls screen's two panes, the call overlay (incoming call
 * and call window) and the call signalling. Their code loads after sign-in, never with the
 * sign-in screen.
 */
export function installCallsArea(): void {
  screens.fill(
    'calls.list',
    lazyScreen(async () => (await import('./screen/CallsList')).CallsList),
  );
  screens.fill(
    'calls.main',
    lazyScreen(async () => (await import('./screen/CallsMain')).CallsMain),
  );
  overlays.fill(
    'call',
    lazyScreen(async () => (await import('./window/CallOverlay')).CallOverlay),
  );
  addWorkspaceStartHook(() => {
    let stop: (() => void) | null = null;
    let stopped = false;
    import('./session')
      .then(({ startCalls }) => {
        if (!stopped) stop = startCalls();
      })
      .catch((error: unknown) => {
        console.error('[Calls] could not start:', error);
      });
    return () => {
      stopped = true;
      stop?.();
    };
  });
}
