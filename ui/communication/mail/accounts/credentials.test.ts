import { describe, expect, it } from 'vitest';
import { decodeCredentials } from '../compose/testKit';
import {
  credentialsConnectInput,
  encodeCredentials,
  type CredentialsFormValues,
} from './credentials';
import { DEFAULT_SERVERS, syncAge, syncLine } from './providers';
import { account } from '../compose/testKit';

describe('encodeCredentials', () => {
  it.each([
    ['Latin', 'hunter2'],
    ['Cyrillic', 'пароль-Ёж'],
    ['Chinese', '密码安全'],
    ['emoji and quotes', 'p"a\\ss 🔑'],
  ])('a %s password comes back whole', (_name, password) => {
    const text = encodeCredentials({ password });
    expect(text).toMatch(/^[A-Za-z0-9+/]+=*$/);
    expect(decodeCredentials(text)).toEqual({ password });
  });

  it('encodes the UTF-8 bytes, as the service decodes them', () => {
    // {"password":"й"} — й is the two bytes D0 B9.
    expect(encodeCredentials({ password: 'й' })).toBe(btoa('{"password":"\xd0\xb9"}'));
  });

  it('carries the OAuth tokens', () => {
    const tokens = { access_token: 'a', refresh_token: '', expires_in: 3599 };
    expect(decodeCredentials(encodeCredentials(tokens))).toEqual(tokens);
  });
});

const values = (changes: Partial<CredentialsFormValues> = {}): CredentialsFormValues => ({
  orgId: 'org-1',
  email: ' me@acme.co ',
  displayName: '',
  provider: 'imap_smtp',
  authMethod: 'basic',
  password: 'секрет',
  servers: {
    imapHost: 'mail.acme.co',
    imapPort: '993',
    smtpHost: 'smtp.acme.co',
    smtpPort: ' 465 ',
  },
  asksForServers: true,
  isShared: false,
  ...changes,
});

describe('credentialsConnectInput', () => {
  it('sends ports as integers and leaves out what is empty', () => {
    const input = credentialsConnectInput(values());
    expect(input).toEqual({
      org_id: 'org-1',
      email_address: 'me@acme.co',
      display_name: '',
      provider: 'imap_smtp',
      auth_method: 'basic',
      credentials: expect.any(String) as string,
      imap_host: 'mail.acme.co',
      imap_port: 993,
      smtp_host: 'smtp.acme.co',
      smtp_port: 465,
    });
    expect(decodeCredentials(input.credentials)).toEqual({ password: 'секрет' });
  });

  it('sends the preset servers of a provider that has them', () => {
    const input = credentialsConnectInput(
      values({
        provider: 'outlook',
        asksForServers: false,
        isShared: true,
        servers: {
          imapHost: 'outlook.office365.com',
          imapPort: '993',
          smtpHost: 'smtp.office365.com',
          smtpPort: '587',
        },
      }),
    );
    expect(input).toMatchObject({ imap_port: 993, smtp_port: 587, is_shared: true });
  });

  it.each([
    ['no address', { email: ' ' }, 'Enter the email address and password'],
    ['no password', { password: '' }, 'Enter the email address and password'],
    ['a bad address', { email: 'me' }, '“me” is not a valid e-mail address'],
    [
      'a port with letters',
      { servers: { ...DEFAULT_SERVERS, imapHost: 'a.b', smtpHost: 'c.d', imapPort: '99x' } },
      'IMAP port must be a whole number',
    ],
    [
      'a fractional port',
      { servers: { ...DEFAULT_SERVERS, imapHost: 'a.b', smtpHost: 'c.d', smtpPort: '58.7' } },
      'SMTP port must be a whole number',
    ],
    [
      'a port out of range',
      { servers: { ...DEFAULT_SERVERS, imapHost: 'a.b', smtpHost: 'c.d', imapPort: '70000' } },
      'IMAP port must be between 1 and 65535',
    ],
    ['no IMAP host', { servers: { ...DEFAULT_SERVERS, smtpHost: 'c.d' } }, 'Enter the IMAP host'],
    [
      'a host with a scheme',
      { servers: { ...DEFAULT_SERVERS, imapHost: 'imaps://a.b', smtpHost: 'c.d' } },
      '“imaps://a.b” is not a valid IMAP host',
    ],
  ])('refuses %s', (_name, changes, message) => {
    expect(() => credentialsConnectInput(values(changes))).toThrow(message);
  });
});

describe('sync age', () => {
  const now = new Date('2026-03-10T12:00:00Z');
  it.each([
    ['2026-03-10T11:59:30Z', 'just now'],
    ['2026-03-10T11:55:00Z', '5m ago'],
    ['2026-03-10T09:00:00Z', '3h ago'],
    ['2026-03-08T12:00:00Z', '2d ago'],
    ['not a time', ''],
  ])('%s is %j', (iso, expected) => {
    expect(syncAge(iso, now)).toBe(expected);
  });

  it('a sync error outweighs the last sync', () => {
    expect(
      syncLine(account({ sync_error: 'Login failed', last_sync_at: '2026-03-10T11:55:00Z' }), now),
    ).toEqual({ error: true, text: 'Sync Error' });
    expect(syncLine(account({ last_sync_at: '2026-03-10T11:55:00Z' }), now)).toEqual({
      error: false,
      text: 'Synced 5m ago',
    });
    expect(syncLine(account(), now)).toBeNull();
  });
});
