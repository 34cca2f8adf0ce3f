// The mail account dialogs other parts of the Mail screen open.
export { MailAccountsDialog } from './MailAccountsDialog';
export type { MailAccountsDialogProps } from './MailAccountsDialog';
