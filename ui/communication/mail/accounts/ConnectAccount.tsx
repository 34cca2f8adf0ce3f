import { ChevronRight, Lock } from 'lucide-react';
import { useState } from 'react';
import { invoke } from '../../../core/bridge/invoke';
import { connectAccount } from '../api/accounts';
import type { EmailAccount } from '../types';
import { encodeCredentials } from './credentials';
import { CredentialsForm } from './CredentialsForm';
import { FormError, primaryButton, ProviderBadge, secondaryButton, SwitchRow } from './parts';
import {
  DEFAULT_SERVERS,
  errorText,
  PROVIDERS,
  providerInfo,
  type ProviderInfo,
  type ServerSettings,
} from './providers';

/** What the host's Google sign-in is called through; tests hand in their own. */
export type GoogleSignIn = () => Promise<{
  access_token: string;
  refresh_token: string;
  expires_in: number;
  email: string;
  name: string;
}>;

const hostGoogleSignIn: GoogleSignIn = () => invoke('google_oauth_flow');

interface ConnectAccountProps {
  orgId: string;
  onConnected: (account: EmailAccount) => void;
  onCancel: () => void;
  googleSignIn?: GoogleSignIn;
}

type Step =
  { kind: 'provider' } | { kind: 'google' } | { kind: 'credentials'; provider: ProviderInfo };

/**
 * "Connect Account": choose the provider, then sign in with Google or enter the mailbox's
 * credentials. The credentials go to the service once and are not kept here.
 */
export function ConnectAccount({
  orgId,
  onConnected,
  onCancel,
  googleSignIn = hostGoogleSignIn,
}: ConnectAccountProps) {
  const [step, setStep] = useState<Step>({ kind: 'provider' });
  const [servers, setServers] = useState<ServerSettings>(DEFAULT_SERVERS);

  const choose = (provider: ProviderInfo) => {
    setServers(provider.preset ?? DEFAULT_SERVERS);
    setStep(provider.key === 'gmail' ? { kind: 'google' } : { kind: 'credentials', provider });
  };

  if (step.kind === 'google') {
    return (
      <GoogleStep
        orgId={orgId}
        googleSignIn={googleSignIn}
        onConnected={onConnected}
        onCancel={onCancel}
        onAppPassword={() => {
          setStep({ kind: 'credentials', provider: providerInfo('gmail') });
        }}
      />
    );
  }
  if (step.kind === 'credentials') {
    return (
      <CredentialsForm
        orgId={orgId}
        provider={step.provider}
        servers={servers}
        onServersChange={setServers}
        onConnected={onConnected}
        onBack={() => {
          setStep({ kind: 'provider' });
        }}
      />
    );
  }
  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm text-muted-foreground">Choose your email provider to get started</p>
      <ul className="flex flex-col gap-2">
        {PROVIDERS.map((provider) => (
          <li key={provider.key}>
            <button
              type="button"
              onClick={() => {
                choose(provider);
              }}
              className="flex w-full items-center gap-3 rounded-lg border p-3 text-left hover:bg-accent/50"
            >
              <ProviderBadge provider={provider.key} />
              <span className="flex-1">
                <span className="block text-sm font-medium">{provider.label}</span>
                {provider.key === 'gmail' && (
                  <span className="block text-xs text-muted-foreground">Sign in with Google</span>
                )}
              </span>
              <ChevronRight aria-hidden="true" className="h-4 w-4 text-muted-foreground" />
            </button>
          </li>
        ))}
      </ul>
      <div className="flex justify-end">
        <button type="button" onClick={onCancel} className={secondaryButton}>
          Cancel
        </button>
      </div>
    </div>
  );
}

interface GoogleStepProps {
  orgId: string;
  googleSignIn: GoogleSignIn;
  onConnected: (account: EmailAccount) => void;
  onCancel: () => void;
  onAppPassword: () => void;
}

function GoogleStep({
  orgId,
  googleSignIn,
  onConnected,
  onCancel,
  onAppPassword,
}: GoogleStepProps) {
  const [shared, setShared] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const preset = providerInfo('gmail').preset ?? DEFAULT_SERVERS;

  const signIn = async () => {
    setBusy(true);
    setError(null);
    try {
      const result = await googleSignIn();
      if (result.email.trim() === '') {
        throw new Error('Google did not say which address was signed in; please try again');
      }
      const account = await connectAccount({
        org_id: orgId,
        email_address: result.email,
        display_name: result.name,
        provider: 'gmail',
        auth_method: 'oauth2',
        credentials: encodeCredentials({
          access_token: result.access_token,
          refresh_token: result.refresh_token,
          expires_in: result.expires_in,
        }),
        imap_host: preset.imapHost,
        imap_port: Number(preset.imapPort),
        smtp_host: preset.smtpHost,
        smtp_port: Number(preset.smtpPort),
        ...(shared ? { is_shared: true } : {}),
      });
      onConnected(account);
    } catch (reason) {
      console.error('Google OAuth failed:', reason);
      setError(errorText(reason, 'Failed to sign in with Google'));
      setBusy(false);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-col items-center gap-2 text-center">
        <ProviderBadge provider="gmail" size="lg" />
        <h3 className="font-semibold">Connect your Gmail</h3>
        <p className="text-sm text-muted-foreground">
          Sign in with your Google account to access your Gmail inbox directly in Velmora.
          We&apos;ll request access to read and send emails on your behalf.
        </p>
      </div>
      <SwitchRow
        id="gmail-shared"
        label="Shared Inbox"
        hint="Allow team members to access"
        checked={shared}
        disabled={busy}
        onChange={setShared}
      />
      <FormError>{error}</FormError>
      <button type="button" disabled={busy} onClick={() => void signIn()} className={primaryButton}>
        {busy ? 'Signing in...' : 'Sign in with Google'}
      </button>
      <p className="flex gap-2 rounded-md bg-muted/60 p-3 text-xs text-muted-foreground">
        <Lock aria-hidden="true" className="mt-0.5 h-3.5 w-3.5 shrink-0" />
        <span>
          Velmora will access your Gmail via IMAP/SMTP using OAuth2. Your sign-in tokens go once,
          over HTTPS, to the Velmora service, which holds them for your mailbox; this app keeps no
          copy.
        </span>
      </p>
      <div className="flex items-center justify-between">
        <button
          type="button"
          disabled={busy}
          onClick={onAppPassword}
          className="text-sm text-primary hover:underline disabled:opacity-50"
        >
          Use App Password instead
        </button>
        <button type="button" onClick={onCancel} className={secondaryButton}>
          Cancel
        </button>
      </div>
    </div>
  );
}
