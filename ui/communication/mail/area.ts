import { lazyScreen, screens } from '../../core/workspace/slots';
import { addWorkspaceStartHook } from '../../core/workspace/startHooks';

/**
 * Puts mail into the workspace: the Mail tab's screen and the mail events. Their code loads
 * after sign-in, never with the sign-in screen.
 */
export function installMailArea(): void {
  screens.fill(
    'mail',
    lazyScreen(async () => (await import('./MailScreen')).MailScreen),
  );
  addWorkspaceStartHook(() => {
    let stop: (() => void) | null = null;
    let stopped = false;
    import('./session')
      .then(({ startMail }) => {
        if (!stopped) stop = startMail();
      })
      .catch((error: unknown) => {
        console.error('[Mail] could not start:', error);
      });
    return () => {
      stopped = true;
      stop?.();
    };
  });
}
