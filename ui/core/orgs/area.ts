import { lazyScreen, screens } from '../workspace/slots';

/** Puts the organisation screens into the workspace; their code loads when first opened. */
export function installOrgArea(): void {
  screens.fill(
    'org-settings',
    lazyScreen(async () => (await import('./OrgSettingsScreen')).OrgSettingsScreen),
  );
}
