import { vi } from 'vitest';
import type { Organization } from '../../../core/api/types';
import { orgStore } from '../../../core/orgs/orgStore';
import { emailStore } from '../store';
import type { EmailAccount } from '../types';

/** One request the mail screens made, its body read as JSON. */
export interface SeenRequest {
  method: string;
  path: string;
  body: unknown;
}

export const account = (fields: Partial<EmailAccount> = {}): EmailAccount => ({
  id: 'acc-1',
  email_address: 'desk@acme.co',
  display_name: 'Help Desk',
  provider: 'imap_smtp',
  auth_method: 'basic',
  is_shared: false,
  is_active: true,
  last_sync_at: null,
  sync_error: null,
  created_at: '2026-01-05T09:00:00Z',
  ...fields,
});

/** Puts an organisation and its mail accounts in the stores, as the Mail screen has them. */
export function seedMail(accounts: EmailAccount[] = [account()]): void {
  orgStore.setState({ activeOrg: { id: 'org-1', name: 'Acme' } as Organization });
  emailStore.getState().setAccounts(accounts);
}

type Answer = { status?: number; body?: unknown };

/**
 * Stands in for the service: records every request and answers by "METHOD /path" (the path
 * from "/mail/" on), 200 with `{}` for anything not listed (no suggestions for a
 * contacts search).
 */
export function fakeService(answers: Record<string, Answer | (() => Answer)> = {}) {
  const seen: SeenRequest[] = [];
  const spy = vi.spyOn(globalThis, 'fetch').mockImplementation((input, init) => {
    const url = new URL(
      typeof input === 'string' ? input : input instanceof URL ? input.href : input.url,
    );
    const method = init?.method ?? 'GET';
    const path = `${url.pathname}${url.search}`.replace(/^.*?(?=\/mail\/)/, '');
    const text = typeof init?.body === 'string' ? init.body : null;
    seen.push({ method, path, body: text === null ? null : (JSON.parse(text) as unknown) });
    const found = answers[`${method} ${path}`];
    const fallback: Answer = path.startsWith('/mail/contacts/search') ? { body: [] } : {};
    const answer = typeof found === 'function' ? found() : (found ?? fallback);
    return Promise.resolve(
      new Response(JSON.stringify(answer.body ?? {}), {
        status: answer.status ?? 200,
        headers: { 'Content-Type': 'application/json' },
      }),
    );
  });
  return {
    seen,
    spy,
    sent: (method: string, path: string) =>
      seen.filter((r) => r.method === method && r.path.endsWith(path)),
  };
}

/** Base64 text back to the JSON it carries, read as UTF-8. */
export function decodeCredentials(text: string): unknown {
  const bytes = Uint8Array.from(atob(text), (char) => char.charCodeAt(0));
  return JSON.parse(new TextDecoder().decode(bytes)) as unknown;
}
