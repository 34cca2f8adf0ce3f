import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, forbidden, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { members } from '../organizations.ts';
import {
  AUTH_METHODS,
  PROVIDERS,
  accountOrg,
  accountView,
  accounts,
  attachments,
  canManage,
  correspondents,
  grants,
  messages,
  notes,
  threads,
  usableAccounts,
  type AccountRecord,
} from './records.ts';

const port = () =>
  z
    .number({ error: 'must be a whole number' })
    .int('must be a whole number')
    .min(1, 'must be between 1 and 65535')
    .max(65535, 'must be between 1 and 65535');

const ConnectBody = z.object({
  org_id: field.id(),
  email_address: field.email(),
  display_name: field.optionalText(200),
  provider: field.oneOf(PROVIDERS),
  auth_method: field.oneOf(AUTH_METHODS),
  credentials: z.string({ error: 'must be text' }).trim().min(1, 'must not be empty').max(20_000),
  imap_host: field.optionalText(255),
  imap_port: port().optional(),
  smtp_host: field.optionalText(255),
  smtp_port: port().optional(),
  is_shared: z.boolean({ error: 'must be true or false' }).optional(),
});

const EditBody = z.object({
  display_name: field.clearableText(200),
  is_shared: z.boolean({ error: 'must be true or false' }).optional(),
});

const GrantBody = z.object({ user_id: field.id() });

const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

/**
 * Checks the connect call's credentials (Base64 of a UTF-8 JSON object) and forgets them: the
 * secret is never stored, logged or answered.
 */
export function checkCredentials(encoded: string, method: (typeof AUTH_METHODS)[number]): void {
  const compact = encoded.replace(/\s+/g, '');
  if (compact.length % 4 !== 0 || !BASE64.test(compact)) {
    throw badRequest('The field "credentials" must be Base64 (standard alphabet with padding).');
  }
  let parsed: unknown;
  try {
    const text = new TextDecoder('utf-8', { fatal: true }).decode(Buffer.from(compact, 'base64'));
    parsed = JSON.parse(text);
  } catch {
    throw badRequest('The field "credentials" must be Base64 of a UTF-8 JSON object.');
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) {
    throw badRequest('The field "credentials" must be Base64 of a JSON object.');
  }
  const needed = method === 'oauth2' ? 'access_token' : 'password';
  const value = (parsed as Record<string, unknown>)[needed];
  if (typeof value !== 'string' || value.length === 0) {
    throw badRequest(`The credentials for "${method}" must hold a non-empty "${needed}".`);
  }
}

/** The account of the route, which the caller may change: its owner or an organisation admin. */
function manageable(ctx: ServiceContext) {
  return {
    preHandler: async (request: FastifyRequest) => {
      const account = accounts(ctx).get((request.params as { accountId: string }).accountId);
      if (!account || !canManage(ctx, account, currentUser(request).id)) {
        throw forbidden('Only the owner of this mailbox or an organization admin can change it.');
      }
    },
  };
}

function removeAccount(ctx: ServiceContext, account: AccountRecord): void {
  ctx.store.transaction(() => {
    attachments(ctx).deleteWhere({ account_id: account.id });
    const threadIds = new Set(
      threads(ctx)
        .where({ account_id: account.id })
        .map((thread) => thread.id),
    );
    notes(ctx).deleteWhere((note) => threadIds.has(note.thread_id));
    messages(ctx).deleteWhere({ account_id: account.id });
    threads(ctx).deleteWhere({ account_id: account.id });
    correspondents(ctx).deleteWhere({ account_id: account.id });
    grants(ctx).deleteWhere({ account_id: account.id });
    accounts(ctx).delete(account.id);
  });
}

export function accountRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const ofAccount = inOrg('member', { from: accountOrg(ctx) });
  const owner = manageable(ctx);
  type AccountParams = { Params: { accountId: string } };

  app.post('/mail/accounts', inOrg('member', { from: 'body' }), async (request, reply) => {
    const body = parseInput(ConnectBody, request.body);
    checkCredentials(body.credentials, body.auth_method);
    const { org_id, user_id } = currentMembership(request);
    if (accounts(ctx).first({ org_id, email_address: body.email_address })) {
      throw conflict('This mailbox is already connected in this organization.');
    }
    const account = accounts(ctx).insert({
      id: ctx.store.newId(),
      org_id,
      owner_id: user_id,
      email_address: body.email_address,
      display_name: body.display_name || null,
      provider: body.provider,
      auth_method: body.auth_method,
      imap_host: body.imap_host || null,
      imap_port: body.imap_port ?? null,
      smtp_host: body.smtp_host || null,
      smtp_port: body.smtp_port ?? null,
      is_shared: body.is_shared ?? false,
      is_active: true,
      last_sync_at: null,
      sync_error: '',
      credentials_received_at: ctx.clock.iso(),
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(accountView(account));
  });

  app.get<{ Params: { orgId: string } }>(
    '/mail/orgs/:orgId/accounts',
    inOrg('member'),
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      return usableAccounts(ctx, org_id, user_id).map(accountView);
    },
  );

  app.put<AccountParams>(
    '/mail/accounts/:accountId',
    { ...ofAccount, ...owner },
    async (request) => {
      const body = parseInput(EditBody, request.body);
      const patch: Partial<AccountRecord> = {};
      if (body.display_name !== undefined) patch.display_name = body.display_name || null;
      if (body.is_shared !== undefined) patch.is_shared = body.is_shared;
      return accountView(accounts(ctx).update(request.params.accountId, patch));
    },
  );

  app.delete<AccountParams>(
    '/mail/accounts/:accountId',
    { ...ofAccount, ...owner },
    async (request, reply) => {
      removeAccount(
        ctx,
        accounts(ctx).require(request.params.accountId, 'No mail account has this id.'),
      );
      return reply.code(204).send();
    },
  );

  app.post<AccountParams>(
    '/mail/accounts/:accountId/sync',
    { ...ofAccount, ...owner },
    async (request) =>
      accountView(
        accounts(ctx).update(request.params.accountId, {
          last_sync_at: ctx.clock.iso(),
          sync_error: '',
          is_active: true,
        }),
      ),
  );

  app.post<AccountParams>(
    '/mail/accounts/:accountId/access',
    { ...ofAccount, ...owner },
    async (request, reply) => {
      const { user_id } = parseInput(GrantBody, request.body);
      const account = accounts(ctx).require(
        request.params.accountId,
        'No mail account has this id.',
      );
      if (!members(ctx).get(`${account.org_id}:${user_id}`)) {
        throw badRequest('Access can be given only to members of this organization.');
      }
      const grant = grants(ctx).put({
        id: `${account.id}:${user_id}`,
        account_id: account.id,
        user_id,
        granted_by: currentUser(request).id,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send({ account_id: grant.account_id, user_id: grant.user_id });
    },
  );

  app.delete<{ Params: { accountId: string; userId: string } }>(
    '/mail/accounts/:accountId/access/:userId',
    { ...ofAccount, ...owner },
    async (request, reply) => {
      grants(ctx).delete(`${request.params.accountId}:${request.params.userId}`);
      return reply.code(204).send();
    },
  );
}
