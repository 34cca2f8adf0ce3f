import { modulePermissions } from '../moduleStaff.ts';

// The module's named permission sets, which the staff calls and the demo use.

const ALL = modulePermissions('sanarel');
/** The module's roles, as the staff calls name a member's exact set of permissions. */
export const SANAREL_PRESETS: Record<string, readonly string[]> = {
  viewer: ALL.filter((key) => key.endsWith('.read')),
  technician: [
    'sanarel.tasks.read',
    'sanarel.facilities.read',
    'sanarel.installations.read',
    'sanarel.installations.write',
    'sanarel.faults.read',
    'sanarel.faults.write',
  ],
  admin: ALL,
};
