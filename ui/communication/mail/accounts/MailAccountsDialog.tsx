import { useEffect, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { listAccounts } from '../api/accounts';
import { emailStore } from '../store';
import { AccountDetails } from './AccountDetails';
import { AccountList } from './AccountList';
import { ConnectAccount, type GoogleSignIn } from './ConnectAccount';

export interface MailAccountsDialogProps {
  /** The caller reloads the mail list when the dialog closes. */
  onClose: () => void;
  /** The Google sign-in; the host's unless a test hands in its own. */
  googleSignIn?: GoogleSignIn;
}

type View = { kind: 'list' } | { kind: 'connect' } | { kind: 'details'; accountId: string };

const TITLES = { list: 'Mail Accounts', connect: 'Connect Account', details: 'Account Details' };

async function reloadAccounts(orgId: string): Promise<void> {
  try {
    emailStore.getState().setAccounts(await listAccounts(orgId));
  } catch (error) {
    console.error('Failed to refresh accounts:', error);
  }
}

/** "Mail Settings": the organisation's mail accounts, connecting one, and each one's details. */
export function MailAccountsDialog({ onClose, googleSignIn }: MailAccountsDialogProps) {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const accounts = useStoreValue(emailStore, (state) => state.accounts);
  const [view, setView] = useState<View>({ kind: 'list' });

  useEffect(() => {
    if (orgId !== null) void reloadAccounts(orgId);
  }, [orgId]);

  const details =
    view.kind === 'details' ? accounts.find((account) => account.id === view.accountId) : undefined;
  const shown: View = view.kind === 'details' && details === undefined ? { kind: 'list' } : view;
  const toList = () => {
    setView({ kind: 'list' });
  };

  return (
    <DialogFrame title={TITLES[shown.kind]} onClose={onClose}>
      {orgId === null ? (
        <p className="text-sm text-muted-foreground">
          Choose an organisation to manage its mail accounts.
        </p>
      ) : shown.kind === 'connect' ? (
        <ConnectAccount
          orgId={orgId}
          googleSignIn={googleSignIn}
          onCancel={toList}
          onConnected={(account) => {
            emailStore.getState().addAccount(account);
            toList();
          }}
        />
      ) : details !== undefined ? (
        <AccountDetails
          key={details.id}
          account={details}
          onBack={toList}
          onSaved={() => reloadAccounts(orgId)}
          onDisconnected={(accountId) => {
            emailStore.getState().removeAccount(accountId);
            toList();
          }}
        />
      ) : (
        <AccountList
          accounts={accounts}
          onAdd={() => {
            setView({ kind: 'connect' });
          }}
          onOpen={(account) => {
            setView({ kind: 'details', accountId: account.id });
          }}
        />
      )}
    </DialogFrame>
  );
}
