import { authStore } from '../../core/auth/authStore';
import { contactsStore } from './contactsStore';
import { resetContactsScreen } from './screenState';

/** The user whose contacts the stores hold. */
let heldFor: string | null = null;

function follow(userId: string | null): void {
  if (userId === heldFor) return;
  heldFor = userId;
  // Another user (or nobody): nothing of the previous one may show.
  contactsStore.getState().reset();
  resetContactsScreen();
}

/**
 * Keeps the contacts to the signed-in user while the workspace is mounted, and on each mount:
 * every contact, group and selection of a previous user is forgotten.
 */
export function startContacts(): () => void {
  follow(authStore.getState().userId);
  return authStore.subscribe((state) => {
    follow(state.userId);
  });
}
