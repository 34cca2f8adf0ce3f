// The contacts pieces other areas use. The Contacts screen itself loads on its own (see area.ts).
export { installContactsArea } from './area';
export { contactsApi, type ContactsApi } from './contactsApi';
export { contactUsers, contactsStore, type ContactsState } from './contactsStore';
export { entryKey } from './listing';
export { loadContacts, memberKey } from './loading';
export { useContactUsers, type ContactUsers } from './useContactUsers';
export type { ContactGroup, ContactUser, PlatformContact, UnifiedContact } from './types';
