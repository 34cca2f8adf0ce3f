import type { ConnectAccountInput, MailAuthMethod, MailProvider } from '../types';
import type { ServerSettings } from './providers';

export type PasswordCredentials = { password: string };
export type OAuthCredentials = { access_token: string; refresh_token: string; expires_in: number };

/**
 * The `credentials` text of a connect call: Base64 of the UTF-8 bytes of the JSON, so passwords
 * in any script survive the trip (btoa alone refuses anything beyond Latin-1).
 */
export function encodeCredentials(credentials: PasswordCredentials | OAuthCredentials): string {
  const bytes = new TextEncoder().encode(JSON.stringify(credentials));
  let binary = '';
  const chunk = 0x8000;
  for (let at = 0; at < bytes.length; at += chunk) {
    binary += String.fromCharCode(...bytes.subarray(at, at + chunk));
  }
  return btoa(binary);
}

/** A port typed in a form as the whole number the service expects, or the reason it is not one. */
export function readPort(text: string, label: string): number {
  const typed = text.trim();
  if (!/^\d+$/.test(typed)) throw new Error(`${label} must be a whole number`);
  const port = Number(typed);
  if (port < 1 || port > 65535) throw new Error(`${label} must be between 1 and 65535`);
  return port;
}

const HOST = /^[a-z\d]([a-z\d-]*[a-z\d])?(\.[a-z\d]([a-z\d-]*[a-z\d])?)*$/i;

/** A server name typed in a form, checked for the shape of a host name or address. */
export function readHost(text: string, label: string): string {
  const host = text.trim();
  if (host === '') throw new Error(`Enter the ${label}`);
  if (!HOST.test(host) || host.length > 253) throw new Error(`“${host}” is not a valid ${label}`);
  return host;
}

export interface CredentialsFormValues {
  orgId: string;
  email: string;
  displayName: string;
  provider: MailProvider;
  authMethod: Exclude<MailAuthMethod, 'oauth2'>;
  password: string;
  servers: ServerSettings;
  /** Exchange and other servers are entered by hand; the presets are sent as they are. */
  asksForServers: boolean;
  isShared: boolean;
}

/** The connect request of the credentials form; throws with the sentence telling what to fix. */
export function credentialsConnectInput(values: CredentialsFormValues): ConnectAccountInput {
  const email = values.email.trim();
  if (email === '' || values.password === '')
    throw new Error('Enter the email address and password');
  if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(email)) {
    throw new Error(`“${email}” is not a valid e-mail address`);
  }
  const servers = values.servers;
  const withServers = values.asksForServers || servers.imapHost.trim() !== '';
  return {
    org_id: values.orgId,
    email_address: email,
    display_name: values.displayName.trim(),
    provider: values.provider,
    auth_method: values.authMethod,
    credentials: encodeCredentials({ password: values.password }),
    ...(withServers
      ? {
          imap_host: readHost(servers.imapHost, 'IMAP host'),
          imap_port: readPort(servers.imapPort, 'IMAP port'),
          smtp_host: readHost(servers.smtpHost, 'SMTP host'),
          smtp_port: readPort(servers.smtpPort, 'SMTP port'),
        }
      : {}),
    ...(values.isShared ? { is_shared: true } : {}),
  };
}
