import { withoutBidiControls } from './attachments';
import type { EmailAccount, EmailAddress, EmailMessage, EmailThread } from './types';

/** Trimmed text without direction overrides (which can disguise a name), or null when blank. */
const nonBlank = (value: string | null | undefined): string | null => {
  const shown = value === null || value === undefined ? '' : withoutBidiControls(value).trim();
  return shown === '' ? null : shown;
};

/** A person as a list shows them: the name, else the address. */
export function addressLabel(address: EmailAddress | undefined): string | null {
  if (address === undefined) return null;
  return nonBlank(address.name) ?? nonBlank(address.email);
}

/** The name a thread row leads with. */
export function threadSender(thread: EmailThread): string {
  return (
    addressLabel(thread.participants[0]) ??
    addressLabel(thread.participants[1]) ??
    nonBlank(thread.subject) ??
    'Unknown'
  );
}

export const threadSubject = (thread: Pick<EmailThread, 'subject'>): string =>
  nonBlank(thread.subject) ?? '(No Subject)';

const SHORT_DATE = new Intl.DateTimeFormat(undefined, { month: 'short', day: 'numeric' });

/** "now", "5m", "3h", "2d", else "Mar 4". Empty for an unreadable time. */
export function threadAge(when: string, now: Date = new Date()): string {
  const time = Date.parse(when);
  if (Number.isNaN(time)) return '';
  const minutes = Math.floor((now.getTime() - time) / 60_000);
  if (minutes < 1) return 'now';
  if (minutes < 60) return `${String(minutes)}m`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${String(hours)}h`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${String(days)}d`;
  return SHORT_DATE.format(new Date(time));
}

/** The unread total as a badge shows it. */
export const unreadBadge = (count: number): string => (count > 99 ? '99+' : String(count));

/** The local date and time of a mail or note. */
export function localDateTime(when: string): string {
  const time = Date.parse(when);
  return Number.isNaN(time) ? '' : new Date(time).toLocaleString();
}

/** "Name <address>" or the address alone. */
export function messageSender(message: Pick<EmailMessage, 'from_name' | 'from_address'>): string {
  const name = nonBlank(message.from_name);
  const address = withoutBidiControls(message.from_address);
  return name === null ? address : `${name} <${address}>`;
}

export const addressList = (addresses: readonly EmailAddress[] | null | undefined): string =>
  (addresses ?? [])
    .map(addressLabel)
    .filter((label): label is string => label !== null)
    .join(', ');

/** Reply All makes sense only with more than one recipient across To and Cc. */
export const hasSeveralRecipients = (message: EmailMessage): boolean =>
  message.to_addresses.length + (message.cc_addresses?.length ?? 0) > 1;

export function accountLabel(account: EmailAccount): string {
  const name = nonBlank(account.display_name) ?? account.email_address;
  return account.is_shared ? `${name} (Shared)` : name;
}

export const attachmentCount = (count: number): string =>
  `${String(count)} ${count === 1 ? 'attachment' : 'attachments'}`;
