import { authStore } from '../auth/authStore';
import { orgStore } from '../orgs/orgStore';
import { RIBBON_COLLAPSED_KEY, readStored } from '../storage';

/** Collapsed unless the stored value is exactly "false". */
export function readCollapsed(): boolean {
  return readStored(RIBBON_COLLAPSED_KEY) !== 'false';
}

/** The sidebar's "Logout": forget the organisation, then end the session. */
export function signOutOfWindow(): void {
  orgStore.getState().clearOrg();
  authStore.getState().logout();
}
