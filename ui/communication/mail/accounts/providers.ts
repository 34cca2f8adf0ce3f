import type { EmailAccount, MailAuthMethod, MailProvider } from '../types';

export interface ServerSettings {
  imapHost: string;
  imapPort: string;
  smtpHost: string;
  smtpPort: string;
}

export interface ProviderInfo {
  key: MailProvider;
  label: string;
  letter: string;
  /** Servers filled in when the provider is chosen; null when the user enters them. */
  preset: ServerSettings | null;
  /** Provider pages ask for the servers to be entered by hand. */
  asksForServers: boolean;
  authMethod: Exclude<MailAuthMethod, 'oauth2'>;
  /** Tailwind classes of the provider's letter badge. */
  badge: string;
}

/** Ports the server fields start with. */
export const DEFAULT_SERVERS: ServerSettings = {
  imapHost: '',
  imapPort: '993',
  smtpHost: '',
  smtpPort: '587',
};

export const PROVIDERS: readonly ProviderInfo[] = [
  {
    key: 'gmail',
    label: 'Gmail',
    letter: 'G',
    preset: {
      imapHost: 'imap.gmail.com',
      imapPort: '993',
      smtpHost: 'smtp.gmail.com',
      smtpPort: '587',
    },
    asksForServers: false,
    authMethod: 'app_password',
    badge: 'bg-red-500/15 text-red-600 dark:text-red-400',
  },
  {
    key: 'outlook',
    label: 'Outlook / Microsoft 365',
    letter: 'O',
    preset: {
      imapHost: 'outlook.office365.com',
      imapPort: '993',
      smtpHost: 'smtp.office365.com',
      smtpPort: '587',
    },
    asksForServers: false,
    authMethod: 'app_password',
    badge: 'bg-sky-500/15 text-sky-600 dark:text-sky-400',
  },
  {
    key: 'exchange',
    label: 'Exchange Server',
    letter: 'E',
    preset: null,
    asksForServers: true,
    authMethod: 'basic',
    badge: 'bg-amber-500/15 text-amber-600 dark:text-amber-400',
  },
  {
    key: 'imap_smtp',
    label: 'Other (IMAP/SMTP)',
    letter: '@',
    preset: null,
    asksForServers: true,
    authMethod: 'basic',
    badge: 'bg-muted text-muted-foreground',
  },
];

const FALLBACK: ProviderInfo = PROVIDERS[3] as ProviderInfo;

export function providerInfo(key: string): ProviderInfo {
  return PROVIDERS.find((provider) => provider.key === key) ?? { ...FALLBACK, label: key };
}

/** The provider key as shown in the details: "imap_smtp" → "imap/smtp". */
export const providerKeyText = (key: string): string => key.replaceAll('_', '/');

/** The method as shown in the details: "app_password" → "app password". */
export const authMethodText = (method: string): string => method.replaceAll('_', ' ');

/** How long ago an account was synced: "just now", "5m ago", "3h ago", "2d ago", else a date. */
export function syncAge(iso: string, now: Date = new Date()): string {
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return '';
  const minutes = Math.floor((now.getTime() - time.getTime()) / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${String(minutes)}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${String(hours)}h ago`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${String(days)}d ago`;
  return time.toLocaleDateString();
}

/** The sync line of an account in the list: "Sync Error", "Synced {age}", or nothing. */
export function syncLine(
  account: EmailAccount,
  now?: Date,
): { error: boolean; text: string } | null {
  if (account.sync_error) return { error: true, text: 'Sync Error' };
  if (!account.last_sync_at) return null;
  const age = syncAge(account.last_sync_at, now);
  return age === '' ? null : { error: false, text: `Synced ${age}` };
}

/** The error's own text, or the action's fixed sentence. */
export const errorText = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;
