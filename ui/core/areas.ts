import { installAppsArea } from './apps/area';
import { installOrgArea } from './orgs/area';

/** Fills the workspace's screens with the client core's own areas. */
export function installCoreAreas(): void {
  installOrgArea();
  installAppsArea();
}
