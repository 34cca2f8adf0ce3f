import { lazyScreen, screens } from '../workspace/slots';

/** Puts the profile screen into the workspace; its code loads when the tab first opens. */
export function installProfileArea(): void {
  screens.fill(
    'profile',
    lazyScreen(async () => (await import('./ProfileScreen')).ProfileScreen),
  );
}
