import { AlertTriangle, Pencil, RefreshCw, Unplug } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { deleteAccount, syncAccount, updateAccount } from '../api/accounts';
import type { EmailAccount } from '../types';
import {
  Field,
  FormError,
  inputClass,
  primaryButton,
  ProviderBadge,
  secondaryButton,
  SwitchRow,
  BackButton,
} from './parts';
import { authMethodText, errorText, providerInfo, providerKeyText, syncAge } from './providers';

interface AccountDetailsProps {
  account: EmailAccount;
  onBack: () => void;
  /** After a save: the caller reloads the accounts. */
  onSaved: () => Promise<void>;
  /** After a disconnect the service accepted. */
  onDisconnected: (accountId: string) => void;
}

function Line({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex justify-between gap-4 py-1.5 text-sm">
      <dt className="text-muted-foreground">{label}</dt>
      <dd className="min-w-0 truncate text-right">{children}</dd>
    </div>
  );
}

const localDate = (iso: string): string => {
  const time = new Date(iso);
  return Number.isNaN(time.getTime()) ? '—' : time.toLocaleDateString();
};

/** "Account Details": the account's state and settings, renaming, syncing and disconnecting. */
export function AccountDetails({ account, onBack, onSaved, onDisconnected }: AccountDetailsProps) {
  const [mode, setMode] = useState<'view' | 'edit' | 'confirm'>('view');
  const [name, setName] = useState(account.display_name ?? '');
  const [shared, setShared] = useState(account.is_shared);
  const [busy, setBusy] = useState(false);
  const [syncing, setSyncing] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const info = providerInfo(account.provider);

  const save = async () => {
    setBusy(true);
    setError(null);
    try {
      await updateAccount(account.id, {
        display_name: name.trim() === '' ? null : name.trim(),
        is_shared: shared,
      });
    } catch (reason) {
      setError(errorText(reason, 'Failed to save changes'));
      setBusy(false);
      return;
    }
    await onSaved();
    setBusy(false);
    setMode('view');
  };

  const sync = async () => {
    setSyncing(true);
    try {
      await syncAccount(account.id);
    } catch (reason) {
      console.error('Failed to trigger sync:', reason);
    } finally {
      setSyncing(false);
    }
  };

  const disconnect = async () => {
    setBusy(true);
    setError(null);
    try {
      await deleteAccount(account.id);
      onDisconnected(account.id);
    } catch (reason) {
      console.error('Failed to disconnect:', reason);
      setError(errorText(reason, 'Failed to disconnect'));
      setBusy(false);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center gap-3">
        <BackButton onClick={onBack} />
        <ProviderBadge provider={account.provider} size="lg" />
        <div className="min-w-0">
          <p className="truncate font-medium">{account.email_address}</p>
          <p className="text-xs text-muted-foreground">{info.label}</p>
        </div>
      </div>

      {mode === 'edit' ? (
        <div className="flex flex-col gap-3">
          <Field id="mail-account-name" label="Display Name">
            <input
              id="mail-account-name"
              value={name}
              placeholder="e.g. Work Email"
              disabled={busy}
              onChange={(event) => {
                setName(event.target.value);
              }}
              className={inputClass}
            />
            <p className="text-xs text-muted-foreground">
              Shown instead of the email address in the sidebar
            </p>
          </Field>
          <SwitchRow
            id="mail-account-shared"
            label="Shared Inbox"
            hint="Allow team members to access this inbox"
            checked={shared}
            disabled={busy}
            onChange={setShared}
          />
          <FormError>{error}</FormError>
          <div className="flex justify-end gap-2">
            <button
              type="button"
              disabled={busy}
              onClick={() => {
                setMode('view');
                setName(account.display_name ?? '');
                setShared(account.is_shared);
                setError(null);
              }}
              className={secondaryButton}
            >
              Cancel
            </button>
            <button
              type="button"
              disabled={busy}
              onClick={() => void save()}
              className={primaryButton}
            >
              {busy ? 'Saving...' : 'Save Changes'}
            </button>
          </div>
        </div>
      ) : (
        <>
          <section>
            <h3 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
              Status
            </h3>
            <dl className="divide-y">
              <Line label="Connection">
                <span
                  className={
                    account.is_active
                      ? 'text-emerald-600 dark:text-emerald-400'
                      : 'text-destructive dark:text-red-400'
                  }
                >
                  {account.is_active ? 'Active' : 'Disconnected'}
                </span>
              </Line>
              <Line label="Last Synced">
                {account.last_sync_at ? syncAge(account.last_sync_at) || 'Never' : 'Never'}
              </Line>
            </dl>
            {account.sync_error && (
              <p className="mt-2 flex gap-2 rounded-md bg-destructive/10 p-2 text-xs text-destructive dark:text-red-400">
                <AlertTriangle aria-hidden="true" className="h-3.5 w-3.5 shrink-0" />
                <span className="break-words">{account.sync_error}</span>
              </p>
            )}
          </section>
          <section>
            <h3 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
              Details
            </h3>
            <dl className="divide-y">
              <Line label="Display Name">{account.display_name?.trim() || '—'}</Line>
              <Line label="Provider">{providerKeyText(account.provider)}</Line>
              <Line label="Authentication">{authMethodText(account.auth_method)}</Line>
              <Line label="Shared Inbox">{account.is_shared ? 'Yes' : 'No'}</Line>
              <Line label="Connected">{localDate(account.created_at)}</Line>
            </dl>
          </section>
          {mode === 'confirm' ? (
            <div
              role="alertdialog"
              aria-label="Disconnect this account?"
              className="flex flex-col gap-3 rounded-lg border border-destructive/40 bg-destructive/5 p-3"
            >
              <p className="text-sm font-medium">Disconnect this account?</p>
              <p className="text-sm text-muted-foreground">
                Your emails will no longer be synced. You can reconnect later.
              </p>
              <FormError>{error}</FormError>
              <div className="flex justify-end gap-2">
                <button
                  type="button"
                  disabled={busy}
                  onClick={() => {
                    setMode('view');
                    setError(null);
                  }}
                  className={secondaryButton}
                >
                  Cancel
                </button>
                <button
                  type="button"
                  disabled={busy}
                  onClick={() => void disconnect()}
                  className="inline-flex items-center justify-center rounded-md bg-destructive px-4 py-2 text-sm font-medium text-destructive-foreground hover:bg-destructive/90 disabled:opacity-50"
                >
                  Yes, Disconnect
                </button>
              </div>
            </div>
          ) : (
            <div className="flex flex-wrap gap-2">
              <button
                type="button"
                onClick={() => {
                  setMode('edit');
                }}
                className={secondaryButton}
              >
                <Pencil aria-hidden="true" className="h-4 w-4" />
                Edit
              </button>
              <button
                type="button"
                disabled={syncing}
                onClick={() => void sync()}
                className={secondaryButton}
              >
                <RefreshCw
                  aria-hidden="true"
                  className={`h-4 w-4 ${syncing ? 'animate-spin' : ''}`}
                />
                Sync Now
              </button>
              <button
                type="button"
                onClick={() => {
                  setMode('confirm');
                }}
                className="ml-auto inline-flex items-center gap-2 rounded-md border border-red-500/40 px-4 py-2 text-sm text-red-600 hover:bg-red-500/10 dark:text-red-400"
              >
                <Unplug aria-hidden="true" className="h-4 w-4" />
                Disconnect
              </button>
            </div>
          )}
        </>
      )}
    </div>
  );
}
