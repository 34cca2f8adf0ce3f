import { api as windowApi } from '../../../core/api/client';
import type { RestClient } from '../../../core/api/restClient';
import type { ConnectAccountInput, EmailAccount, UpdateAccountInput } from '../types';

const json = (body: unknown): string => JSON.stringify(body);
const segment = (id: string): string => encodeURIComponent(id);

const isAccount = (item: unknown): boolean =>
  typeof item === 'object' &&
  item !== null &&
  typeof (item as { id?: unknown }).id === 'string' &&
  typeof (item as { email_address?: unknown }).email_address === 'string';

/** Leaves out undefined, null and blank text, so only the values given are sent. */
function withoutEmpty(input: object): Record<string, unknown> {
  return Object.fromEntries(
    Object.entries(input).filter(
      ([, value]) =>
        value !== undefined &&
        value !== null &&
        !(typeof value === 'string' && value.trim() === ''),
    ),
  );
}

/** The organisation's mail accounts. */
export function listAccounts(orgId: string, client: RestClient = windowApi) {
  return client.requestList<EmailAccount>(`/mail/orgs/${segment(orgId)}/accounts`, {}, isAccount);
}

/** Connects a mailbox; answers the new account. */
export async function connectAccount(
  input: ConnectAccountInput,
  client: RestClient = windowApi,
): Promise<EmailAccount> {
  const answer = await client.request<EmailAccount>('/mail/accounts', {
    method: 'POST',
    body: json(withoutEmpty(input)),
  });
  if (!isAccount(answer)) throw new Error('The service sent an account this screen cannot read');
  return answer;
}

/** Renames an account (a blank name clears it) and sets whether the team shares it. */
export function updateAccount(
  accountId: string,
  input: UpdateAccountInput,
  client: RestClient = windowApi,
) {
  const name = input.display_name?.trim() ?? '';
  return client.request(`/mail/accounts/${segment(accountId)}`, {
    method: 'PUT',
    body: json({ display_name: name === '' ? null : name, is_shared: input.is_shared }),
  });
}

export function deleteAccount(accountId: string, client: RestClient = windowApi) {
  return client.request(`/mail/accounts/${segment(accountId)}`, { method: 'DELETE' });
}

/** Asks the service to fetch new mail for the account now. */
export function syncAccount(accountId: string, client: RestClient = windowApi) {
  return client.request(`/mail/accounts/${segment(accountId)}/sync`, { method: 'POST' });
}

/** Grants a colleague access to a shared account; the body is passed through. */
export function grantAccountAccess(
  accountId: string,
  body: Record<string, unknown>,
  client: RestClient = windowApi,
) {
  return client.request(`/mail/accounts/${segment(accountId)}/access`, {
    method: 'POST',
    body: json(body),
  });
}

export function revokeAccountAccess(
  accountId: string,
  userId: string,
  client: RestClient = windowApi,
) {
  return client.request(`/mail/accounts/${segment(accountId)}/access/${segment(userId)}`, {
    method: 'DELETE',
  });
}
