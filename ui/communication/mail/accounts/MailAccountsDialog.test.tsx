import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { HostCommandError } from '../../../core/bridge/invoke';
import { account, decodeCredentials, fakeService, seedMail } from '../compose/testKit';
import { emailStore } from '../store';
import type { EmailAccount } from '../types';
import type { GoogleSignIn } from './ConnectAccount';
import { MailAccountsDialog } from './MailAccountsDialog';

const ACCOUNTS = '/mail/orgs/org-1/accounts';

function open(
  held: EmailAccount[],
  answers: Parameters<typeof fakeService>[0] = {},
  googleSignIn?: GoogleSignIn,
) {
  seedMail(held);
  const service = fakeService({ [`GET ${ACCOUNTS}`]: { body: held }, ...answers });
  const onClose = vi.fn();
  render(<MailAccountsDialog onClose={onClose} googleSignIn={googleSignIn} />);
  return { service, onClose, user: userEvent.setup() };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('MailAccountsDialog', () => {
  it('invites a first connection when there are no accounts', async () => {
    const { user } = open([]);
    expect(screen.getByText('No email accounts connected')).toBeInTheDocument();
    expect(
      screen.getByText('Connect your email to send and receive messages directly in Velmora'),
    ).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    expect(screen.getByRole('heading', { name: 'Connect Account' })).toBeInTheDocument();
    expect(screen.getByText('Choose your email provider to get started')).toBeInTheDocument();
  });

  it('lists each account with its provider, Shared tag and sync state', () => {
    open([
      account({
        id: 'a',
        email_address: 'desk@acme.co',
        provider: 'gmail',
        is_shared: true,
        sync_error: 'Login failed',
      }),
      account({
        id: 'b',
        email_address: 'me@acme.co',
        provider: 'outlook',
        last_sync_at: new Date().toISOString(),
      }),
    ]);
    const rows = within(screen.getByRole('list', { name: 'Email accounts' })).getAllByRole(
      'listitem',
    );
    expect(rows.map((row) => row.textContent)).toEqual([
      'Gdesk@acme.coSharedGmail· Sync Error',
      'Ome@acme.coOutlook / Microsoft 365· Synced just now',
    ]);
    expect(screen.getByRole('button', { name: 'Add another email account' })).toBeInTheDocument();
  });

  it('connects an IMAP mailbox with a non-Latin password and forgets the password', async () => {
    const created = account({ id: 'new', email_address: 'ops@acme.co' });
    const { service, user } = open([], { 'POST /mail/accounts': { body: created } });
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    await user.click(screen.getByRole('button', { name: /Other \(IMAP\/SMTP\)/ }));
    expect(screen.getByLabelText('IMAP Host')).toHaveValue('');
    expect(
      screen.getAllByLabelText('Port').map((field) => (field as HTMLInputElement).value),
    ).toEqual(['993', '587']);
    await user.type(screen.getByLabelText('Email Address'), 'ops@acme.co');
    await user.type(screen.getByLabelText('Password'), 'пароль密码');
    await user.type(screen.getByLabelText('IMAP Host'), 'imap.acme.co');
    await user.type(screen.getByLabelText('SMTP Host'), 'smtp.acme.co');
    await user.click(screen.getByRole('switch', { name: 'Shared Inbox' }));
    await user.click(screen.getByRole('button', { name: 'Connect Account' }));

    await screen.findByRole('heading', { name: 'Mail Accounts' });
    const [request] = service.sent('POST', '/mail/accounts');
    const body = request?.body as Record<string, unknown>;
    expect(body).toMatchObject({
      org_id: 'org-1',
      email_address: 'ops@acme.co',
      provider: 'imap_smtp',
      auth_method: 'basic',
      imap_host: 'imap.acme.co',
      imap_port: 993,
      smtp_host: 'smtp.acme.co',
      smtp_port: 587,
      is_shared: true,
    });
    expect(decodeCredentials(body.credentials as string)).toEqual({ password: 'пароль密码' });
    expect(emailStore.getState().accounts.map((item) => item.id)).toContain('new');
  });

  it('clears the password after a refused connection and shows why', async () => {
    const { user } = open([], {
      'POST /mail/accounts': { status: 400, body: { error: 'IMAP login failed' } },
    });
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    await user.click(screen.getByRole('button', { name: /Outlook/ }));
    expect(screen.getByLabelText('Authentication')).toHaveValue('app_password');
    await user.type(screen.getByLabelText('Email Address'), 'me@acme.co');
    await user.type(screen.getByLabelText('App Password'), 'abcd efgh');
    await user.click(screen.getByRole('button', { name: 'Connect Account' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('IMAP login failed');
    expect(screen.getByLabelText('App Password')).toHaveValue('');
    expect(screen.getByLabelText('Email Address')).toHaveValue('me@acme.co');
  });

  it('connects Gmail through the Google sign-in', async () => {
    const created = account({ id: 'g', email_address: 'ann@gmail.com', provider: 'gmail' });
    const googleSignIn = vi.fn(() =>
      Promise.resolve({
        access_token: 'at',
        refresh_token: 'rt',
        expires_in: 3599,
        email: 'ann@gmail.com',
        name: 'Ann',
      }),
    );
    const { service, user } = open([], { 'POST /mail/accounts': { body: created } }, googleSignIn);
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    await user.click(screen.getByRole('button', { name: /Gmail/ }));
    expect(screen.getByText('Connect your Gmail')).toBeInTheDocument();
    expect(screen.getByText(/this app keeps no copy/)).toBeInTheDocument();
    await user.click(screen.getByRole('switch', { name: 'Shared Inbox' }));
    await user.click(screen.getByRole('button', { name: 'Sign in with Google' }));
    await screen.findByRole('heading', { name: 'Mail Accounts' });
    const body = service.sent('POST', '/mail/accounts')[0]?.body as Record<string, unknown>;
    expect(body).toMatchObject({
      email_address: 'ann@gmail.com',
      display_name: 'Ann',
      provider: 'gmail',
      auth_method: 'oauth2',
      imap_host: 'imap.gmail.com',
      imap_port: 993,
      smtp_host: 'smtp.gmail.com',
      smtp_port: 587,
      is_shared: true,
    });
    expect(decodeCredentials(body.credentials as string)).toEqual({
      access_token: 'at',
      refresh_token: 'rt',
      expires_in: 3599,
    });
  });

  it.each([
    [
      'the host refuses',
      new HostCommandError('google_oauth_flow', 'OAuth state mismatch'),
      'OAuth state mismatch',
    ],
    ['the sign-in fails without words', new Error(''), 'Failed to sign in with Google'],
  ])('shows why when %s', async (_name, failure, shown) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { user } = open([], {}, () => Promise.reject(failure));
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    await user.click(screen.getByRole('button', { name: /Gmail/ }));
    await user.click(screen.getByRole('button', { name: 'Sign in with Google' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(shown);
    expect(screen.getByRole('button', { name: 'Sign in with Google' })).toBeEnabled();
  });

  it('switches from Google to an app password with the Gmail servers', async () => {
    const { user } = open([]);
    await user.click(screen.getByRole('button', { name: 'Connect Email Account' }));
    await user.click(screen.getByRole('button', { name: /Gmail/ }));
    await user.click(screen.getByRole('button', { name: 'Use App Password instead' }));
    expect(screen.getByText(/Generate an app password in your Google Account/)).toBeInTheDocument();
    expect(screen.queryByLabelText('IMAP Host')).toBeNull();
  });

  it('renames an account and reloads the list', async () => {
    const held = account({ id: 'a', display_name: null });
    // The first load is the dialog opening; the second follows the save.
    let loads = 0;
    const { service, user } = open([held], {
      [`GET ${ACCOUNTS}`]: () => ({
        body: [{ ...held, display_name: (loads += 1) > 1 ? 'Work' : null }],
      }),
    });
    await user.click(screen.getByRole('button', { name: /desk@acme.co/ }));
    expect(screen.getByRole('heading', { name: 'Account Details' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Edit' }));
    await user.type(screen.getByPlaceholderText('e.g. Work Email'), '  Work ');
    await user.click(screen.getByRole('button', { name: 'Save Changes' }));
    await screen.findByRole('button', { name: 'Edit' });
    expect(service.sent('PUT', '/mail/accounts/a')[0]?.body).toEqual({
      display_name: 'Work',
      is_shared: false,
    });
    expect(emailStore.getState().accounts[0]?.display_name).toBe('Work');
  });

  it('disconnects only after the confirmation', async () => {
    const { service, user } = open([account({ id: 'a' })]);
    await user.click(screen.getByRole('button', { name: /desk@acme.co/ }));
    await user.click(screen.getByRole('button', { name: 'Disconnect' }));
    expect(
      screen.getByText('Your emails will no longer be synced. You can reconnect later.'),
    ).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(service.sent('DELETE', '/mail/accounts/a')).toHaveLength(0);
    await user.click(screen.getByRole('button', { name: 'Disconnect' }));
    await user.click(screen.getByRole('button', { name: 'Yes, Disconnect' }));
    await screen.findByText('No email accounts connected');
    expect(service.sent('DELETE', '/mail/accounts/a')).toHaveLength(1);
    expect(emailStore.getState().accounts).toEqual([]);
  });
});
