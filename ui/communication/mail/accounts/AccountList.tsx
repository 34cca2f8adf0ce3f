import { ChevronRight, Mail, Plus, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { syncAccount } from '../api/accounts';
import type { EmailAccount } from '../types';
import { primaryButton, ProviderBadge, secondaryButton } from './parts';
import { providerInfo, syncLine } from './providers';

interface AccountListProps {
  accounts: EmailAccount[];
  onAdd: () => void;
  onOpen: (account: EmailAccount) => void;
}

/** Asks the service to sync an account; the button spins until it has answered. */
export function SyncButton({
  accountId,
  label = 'Sync now',
}: {
  accountId: string;
  label?: string;
}) {
  const [busy, setBusy] = useState(false);
  const sync = async () => {
    setBusy(true);
    try {
      await syncAccount(accountId);
    } catch (error) {
      console.error('Failed to trigger sync:', error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      disabled={busy}
      onClick={(event) => {
        event.stopPropagation();
        void sync();
      }}
      className="rounded-md p-2 text-muted-foreground hover:bg-accent hover:text-accent-foreground disabled:opacity-60"
    >
      <RefreshCw aria-hidden="true" className={`h-4 w-4 ${busy ? 'animate-spin' : ''}`} />
    </button>
  );
}

/** The organisation's connected mailboxes, each opening its details. */
export function AccountList({ accounts, onAdd, onOpen }: AccountListProps) {
  if (accounts.length === 0) {
    return (
      <div className="flex flex-col items-center gap-3 py-6 text-center">
        <span className="flex h-14 w-14 items-center justify-center rounded-full bg-primary/10 text-primary">
          <Mail aria-hidden="true" className="h-7 w-7" />
        </span>
        <p className="font-medium">No email accounts connected</p>
        <p className="max-w-xs text-sm text-muted-foreground">
          Connect your email to send and receive messages directly in Velmora
        </p>
        <button type="button" onClick={onAdd} className={primaryButton}>
          <Plus aria-hidden="true" className="h-4 w-4" />
          Connect Email Account
        </button>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-3">
      <ul aria-label="Email accounts" className="flex max-h-96 flex-col gap-2 overflow-y-auto">
        {accounts.map((account) => {
          const info = providerInfo(account.provider);
          const sync = syncLine(account);
          return (
            <li
              key={account.id}
              className="flex items-center gap-1 rounded-lg border hover:bg-accent/40"
            >
              <button
                type="button"
                onClick={() => {
                  onOpen(account);
                }}
                className="flex min-w-0 flex-1 items-center gap-3 p-3 text-left"
              >
                <ProviderBadge provider={account.provider} />
                <span className="min-w-0 flex-1">
                  <span className="flex items-center gap-2">
                    <span className="truncate text-sm font-medium">{account.email_address}</span>
                    {account.is_shared && (
                      <span className="shrink-0 rounded-full bg-primary/10 px-2 py-0.5 text-[11px] font-medium text-primary">
                        Shared
                      </span>
                    )}
                  </span>
                  <span className="flex items-center gap-2 text-xs text-muted-foreground">
                    <span className="truncate">{info.label}</span>
                    {sync !== null && (
                      <span className={sync.error ? 'text-destructive dark:text-red-400' : ''}>
                        · {sync.text}
                      </span>
                    )}
                  </span>
                </span>
                <ChevronRight
                  aria-hidden="true"
                  className="h-4 w-4 shrink-0 text-muted-foreground"
                />
              </button>
              <SyncButton accountId={account.id} />
            </li>
          );
        })}
      </ul>
      <button type="button" onClick={onAdd} className={secondaryButton}>
        <Plus aria-hidden="true" className="h-4 w-4" />
        Add another email account
      </button>
    </div>
  );
}
