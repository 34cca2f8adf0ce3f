import { screens } from '../workspace/slots';
import { OrgSettingsScreen } from './OrgSettingsScreen';

/** Puts the organisation screens into the workspace. */
export function installOrgArea(): void {
  screens.fill('org-settings', OrgSettingsScreen);
}
