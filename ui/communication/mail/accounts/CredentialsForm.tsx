import { useState } from 'react';
import { connectAccount } from '../api/accounts';
import type { EmailAccount } from '../types';
import { credentialsConnectInput } from './credentials';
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
import { errorText, type ProviderInfo, type ServerSettings } from './providers';

interface CredentialsFormProps {
  orgId: string;
  provider: ProviderInfo;
  servers: ServerSettings;
  onServersChange: (servers: ServerSettings) => void;
  onConnected: (account: EmailAccount) => void;
  onBack: () => void;
}

type Method = 'app_password' | 'basic';

/**
 * The mailbox's address and password (and, for Exchange and other servers, the IMAP and SMTP
 * servers). The password leaves the form only inside the connect request and is then forgotten.
 */
export function CredentialsForm({
  orgId,
  provider,
  servers,
  onServersChange,
  onConnected,
  onBack,
}: CredentialsFormProps) {
  const [email, setEmail] = useState('');
  const [displayName, setDisplayName] = useState('');
  const [method, setMethod] = useState<Method>(provider.authMethod);
  const [password, setPassword] = useState('');
  const [shared, setShared] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const server = (key: keyof ServerSettings) => ({
    value: servers[key],
    disabled: busy,
    onChange: (event: { target: { value: string } }) => {
      onServersChange({ ...servers, [key]: event.target.value });
    },
  });

  const connect = async () => {
    let input;
    try {
      input = credentialsConnectInput({
        orgId,
        email,
        displayName,
        provider: provider.key,
        authMethod: method,
        password,
        servers,
        asksForServers: provider.asksForServers,
        isShared: shared,
      });
    } catch (reason) {
      setError(errorText(reason, 'Failed to connect account'));
      return;
    }
    setBusy(true);
    setError(null);
    // The password is in the request now; the form keeps no copy of it, whatever the answer.
    setPassword('');
    try {
      onConnected(await connectAccount(input));
    } catch (reason) {
      setError(errorText(reason, 'Failed to connect account'));
      setBusy(false);
    }
  };

  const passwordLabel = method === 'app_password' ? 'App Password' : 'Password';
  return (
    <form
      className="flex flex-col gap-3"
      onSubmit={(event) => {
        event.preventDefault();
        void connect();
      }}
    >
      <div className="flex items-center gap-3">
        <BackButton onClick={onBack} />
        <ProviderBadge provider={provider.key} />
        <span className="text-sm font-medium">{provider.label}</span>
      </div>
      <div className="flex max-h-[60vh] flex-col gap-3 overflow-y-auto pr-1">
        <Field id="mail-email" label="Email Address">
          <input
            id="mail-email"
            type="email"
            autoComplete="off"
            value={email}
            disabled={busy}
            onChange={(event) => {
              setEmail(event.target.value);
            }}
            className={inputClass}
          />
        </Field>
        <Field id="mail-display-name" label="Display Name (optional)">
          <input
            id="mail-display-name"
            value={displayName}
            disabled={busy}
            onChange={(event) => {
              setDisplayName(event.target.value);
            }}
            className={inputClass}
          />
        </Field>
        <Field id="mail-auth" label="Authentication">
          <select
            id="mail-auth"
            value={method}
            disabled={busy}
            onChange={(event) => {
              setMethod(event.target.value as Method);
            }}
            className={inputClass}
          >
            <option value="app_password">App Password</option>
            <option value="basic">Basic (username/password)</option>
          </select>
        </Field>
        <Field id="mail-password" label={passwordLabel}>
          <input
            id="mail-password"
            type="password"
            autoComplete="new-password"
            value={password}
            disabled={busy}
            onChange={(event) => {
              setPassword(event.target.value);
            }}
            className={inputClass}
          />
          {provider.key === 'gmail' && method === 'app_password' && (
            <p className="text-xs text-muted-foreground">
              Generate an app password in your Google Account &gt; Security &gt; 2-Step Verification
              &gt; App passwords
            </p>
          )}
        </Field>
        {provider.asksForServers && (
          <fieldset className="flex flex-col gap-3 rounded-lg border p-3">
            <legend className="px-1 text-sm font-medium">Server Settings</legend>
            <div className="grid grid-cols-[1fr_6rem] gap-2">
              <Field id="mail-imap-host" label="IMAP Host">
                <input id="mail-imap-host" {...server('imapHost')} className={inputClass} />
              </Field>
              <Field id="mail-imap-port" label="Port">
                <input
                  id="mail-imap-port"
                  inputMode="numeric"
                  {...server('imapPort')}
                  className={inputClass}
                />
              </Field>
              <Field id="mail-smtp-host" label="SMTP Host">
                <input id="mail-smtp-host" {...server('smtpHost')} className={inputClass} />
              </Field>
              <Field id="mail-smtp-port" label="Port">
                <input
                  id="mail-smtp-port"
                  inputMode="numeric"
                  {...server('smtpPort')}
                  className={inputClass}
                />
              </Field>
            </div>
          </fieldset>
        )}
        <SwitchRow
          id="mail-shared"
          label="Shared Inbox"
          hint="Allow team members to access this inbox"
          checked={shared}
          disabled={busy}
          onChange={setShared}
        />
      </div>
      <FormError>{error}</FormError>
      <div className="flex justify-end gap-2">
        <button type="button" onClick={onBack} className={secondaryButton}>
          Cancel
        </button>
        <button
          type="submit"
          disabled={busy || email.trim() === '' || password === ''}
          className={primaryButton}
        >
          {busy ? 'Connecting...' : 'Connect Account'}
        </button>
      </div>
    </form>
  );
}
