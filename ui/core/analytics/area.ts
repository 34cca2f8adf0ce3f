import { lazyScreen, screens } from '../workspace/slots';

/** Puts the usage screen into the workspace; its code loads when the tab first opens. */
export function installAnalyticsArea(): void {
  screens.fill(
    'analytics',
    lazyScreen(async () => (await import('./AnalyticsScreen')).AnalyticsScreen),
  );
}
