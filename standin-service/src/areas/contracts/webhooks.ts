import type { FastifyInstance } from 'fastify';
import { createHmac } from 'node:crypto';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { BASE, SETTINGS, WEBHOOK_EVENTS, type IdParams, type OrgParams } from './records.ts';

// Outgoing webhooks: each event of the organisation that a hook listens for is posted to its
// http(s) address as JSON, signed with HMAC-SHA256 of the body under the hook's secret. The secret
// is needed to sign, so it is kept, but it is never answered back: answers say only whether one is set.

export const SIGNATURE_HEADER = 'X-Velmora-Signature';
const DELIVERY_TIMEOUT_MS = 5000;

export interface WebhookRecord {
  id: string;
  org_id: string;
  url: string;
  secret: string | null;
  events: string[];
  is_active: boolean;
  last_status: number | null;
  last_error: string | null;
  last_delivered_at: string | null;
  created_at: string;
}

export const webhooks = (ctx: ServiceContext) =>
  ctx.store.collection<WebhookRecord>('contract_webhooks', { indexes: [['org_id', 'created_at']] });

const Events = z
  .array(field.oneOf(WEBHOOK_EVENTS), { error: 'must be a list of events' })
  .min(1, 'must name at least one event');

const CreateBody = z.object({
  url: field.httpUrl(),
  secret: field.blankless(z.string().trim().max(500, 'is too long')),
  events: Events,
  is_active: z.boolean().default(true),
});

const UpdateBody = z.object({
  url: field.httpUrl().optional(),
  /** Left out or empty keeps the secret; null removes it. */
  secret: z.string().trim().max(500, 'is too long').nullable().optional(),
  events: Events.optional(),
  is_active: z.boolean().optional(),
});

function webhookView(record: WebhookRecord) {
  return {
    id: record.id,
    url: record.url,
    has_secret: record.secret !== null,
    events: record.events,
    is_active: record.is_active,
    last_status: record.last_status,
    last_error: record.last_error,
    last_delivered_at: record.last_delivered_at,
    created_at: record.created_at,
  };
}

export function signatureOf(secret: string, body: string): string {
  return `sha256=${createHmac('sha256', secret).update(body).digest('hex')}`;
}

/** Posts one event to one hook; answers the HTTP status, or throws what went wrong. */
async function deliver(
  ctx: ServiceContext,
  hook: WebhookRecord,
  event: string,
  data: Record<string, unknown>,
): Promise<number> {
  const body = JSON.stringify({ event, org_id: hook.org_id, sent_at: ctx.clock.iso(), data });
  const headers: Record<string, string> = {
    'Content-Type': 'application/json',
    'X-Velmora-Event': event,
  };
  if (hook.secret) headers[SIGNATURE_HEADER] = signatureOf(hook.secret, body);
  try {
    const response = await fetch(hook.url, {
      method: 'POST',
      headers,
      body,
      redirect: 'manual',
      signal: AbortSignal.timeout(DELIVERY_TIMEOUT_MS),
    });
    await response.body?.cancel();
    note(ctx, hook.id, response.status, response.ok ? null : `HTTP ${String(response.status)}`);
    return response.status;
  } catch (error) {
    note(ctx, hook.id, null, error instanceof Error ? error.message : String(error));
    throw error;
  }
}

function note(ctx: ServiceContext, id: string, status: number | null, error: string | null): void {
  if (!webhooks(ctx).get(id)) return;
  webhooks(ctx).update(id, {
    last_status: status,
    last_error: error,
    last_delivered_at: ctx.clock.iso(),
  });
}

/** Sends an event to every active hook of the organisation listening for it, in the background. */
export function emitWebhook(
  ctx: ServiceContext,
  orgId: string,
  event: (typeof WEBHOOK_EVENTS)[number],
  data: Record<string, unknown>,
): void {
  for (const hook of webhooks(ctx).where({ org_id: orgId })) {
    if (!hook.is_active || !hook.events.includes(event)) continue;
    deliver(ctx, hook, event, data).catch((error: unknown) => {
      console.error(`[standin] webhook ${hook.id} (${event}) was not delivered:`, error);
    });
  }
}

function hookOf(ctx: ServiceContext, orgId: string, id: string): WebhookRecord {
  const hook = webhooks(ctx).get(id);
  if (!hook || hook.org_id !== orgId) throw notFound('Webhook not found');
  return hook;
}

export function webhookRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/webhooks`, SETTINGS, async (request) => ({
    data: webhooks(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['created_at'] })
      .map(webhookView),
  }));

  app.post<OrgParams>(`${BASE}/webhooks`, SETTINGS, async (request, reply) => {
    const body = parseInput(CreateBody, request.body);
    const hook = webhooks(ctx).insert({
      id: ctx.store.newId(),
      org_id: currentMembership(request).org_id,
      url: body.url,
      secret: body.secret ?? null,
      events: [...new Set(body.events)],
      is_active: body.is_active,
      last_status: null,
      last_error: null,
      last_delivered_at: null,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(webhookView(hook));
  });

  app.put<IdParams>(`${BASE}/webhooks/:id`, SETTINGS, async (request) => {
    const hook = hookOf(ctx, request.params.orgId, request.params.id);
    const body = parseInput(UpdateBody, request.body);
    return webhookView(
      webhooks(ctx).update(hook.id, {
        ...(body.url === undefined ? {} : { url: body.url }),
        ...(body.secret === undefined || body.secret === '' ? {} : { secret: body.secret }),
        ...(body.events === undefined ? {} : { events: [...new Set(body.events)] }),
        ...(body.is_active === undefined ? {} : { is_active: body.is_active }),
      }),
    );
  });

  app.delete<IdParams>(`${BASE}/webhooks/:id`, SETTINGS, async (request, reply) => {
    webhooks(ctx).delete(hookOf(ctx, request.params.orgId, request.params.id).id);
    return reply.code(204).send();
  });

  app.post<IdParams>(`${BASE}/webhooks/:id/test`, SETTINGS, async (request) => {
    const hook = hookOf(ctx, request.params.orgId, request.params.id);
    try {
      const status = await deliver(ctx, hook, 'webhook.test', { webhook_id: hook.id });
      return { success: status >= 200 && status < 300, status_code: status };
    } catch (error) {
      return {
        success: false,
        status_code: null,
        error: error instanceof Error ? error.message : String(error),
      };
    }
  });
}
