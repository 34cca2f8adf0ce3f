import { lazyScreen, screens } from '../../core/workspace/slots';

/** Puts the Search tab's screen into the workspace; its code loads when first shown. */
export function installSearchArea(): void {
  screens.fill(
    'search',
    lazyScreen(async () => (await import('./SearchScreen')).SearchScreen),
  );
}
