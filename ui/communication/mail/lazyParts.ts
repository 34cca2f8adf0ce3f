import { lazy } from 'react';

// The composers and the account dialogs load the first time they open.
export const ReplyComposer = lazy(async () => ({
  default: (await import('./compose')).ReplyComposer,
}));
export const NewMessageWindow = lazy(async () => ({
  default: (await import('./compose')).NewMessageWindow,
}));
export const MailAccountsDialog = lazy(async () => ({
  default: (await import('./accounts')).MailAccountsDialog,
}));
