import { lazyScreen, screens } from '../../core/workspace/slots';
import { addWorkspaceStartHook } from '../../core/workspace/startHooks';
import { startContacts } from './session';

/**
 * Puts the Contacts screen's two panes into the workspace (their code loads when first shown) and
 * keeps the contacts to the signed-in user.
 */
export function installContactsArea(): void {
  screens.fill(
    'contacts.list',
    lazyScreen(async () => (await import('./list/ContactsList')).ContactsList),
  );
  screens.fill(
    'contacts.main',
    lazyScreen(async () => (await import('./details/ContactsMain')).ContactsMain),
  );
  addWorkspaceStartHook(startContacts);
}
