import { lazyScreen, overlays } from '../../core/workspace/slots';

/**
 * Puts the group overlays into the workspace: invitations and the "New Group" dialog. Their code
 * loads when the workspace first shows, never with the sign-in screen.
 */
export function installGroupsArea(): void {
  overlays.fill(
    'group-invites',
    lazyScreen(async () => (await import('./GroupInvites')).GroupInvites),
  );
  overlays.fill(
    'new-group',
    lazyScreen(async () => (await import('./NewGroupDialog')).NewGroupOverlay),
  );
}
