import { installAnalyticsArea } from './analytics/area';
import { installAppsArea } from './apps/area';
import { installOrgArea } from './orgs/area';
import { installProfileArea } from './profile/area';

/** Fills the workspace's screens with the client core's own areas. */
export function installCoreAreas(): void {
  installOrgArea();
  installProfileArea();
  installAppsArea();
  installAnalyticsArea();
}
