// The mail pieces other areas use. The Mail screen and the mail events load on their own (see area.ts).
export { installMailArea } from './area';
export { mailApi, type MailApi } from './api/threads';
export {
  connectAccount,
  deleteAccount,
  listAccounts,
  syncAccount,
  updateAccount,
} from './api/accounts';
export { emailStore, type EmailState } from './store';
export { mailActions } from './actions';
export type * from './types';
