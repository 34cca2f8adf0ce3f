import { screens } from '../workspace/slots';
import { OrgSettingsScreen } from './OrgSettingsScreen';
import { ProfileOrganizations } from './ProfileOrganizations';

/** Puts the organisation screens into the workspace. */
export function installOrgArea(): void {
  screens.fill('org-settings', OrgSettingsScreen);
  screens.fill('profile', ProfileOrganizations);
}
