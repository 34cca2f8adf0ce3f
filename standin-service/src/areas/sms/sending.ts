import type { FastifyInstance } from 'fastify';
import { randomBytes } from 'node:crypto';
import { z } from 'zod';
import { inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import { currentUser, megabytes } from '../../core/http.ts';
import { takeUnits } from './credits.ts';
import {
  MAX_BULK_RECIPIENTS,
  MAX_SEGMENTS,
  approvedSenderNames,
  carrierOf,
  deliverySettings,
  messages,
  normalisedNumber,
  type MessageRecord,
} from './records.ts';
import { countSegments } from './segments.ts';

// Sending: one message, or one template to many numbers with each recipient's values filled in.
// Messages leave "pending" (bulk) or "sent" (single) and settle after a while on the service
// clock: delivered, or failed for numbers the network refuses. Units are taken per part, up front,
// for the whole send or not at all.

const BASE = '/sms/orgs/:orgId';
type OrgParams = { Params: { orgId: string } };
export const SETTLE_JOB = 'sms.settle';

const MessageText = z
  .string({ error: 'must be text' })
  .trim()
  .min(1, 'must not be empty')
  .max(20_000, 'is too long');
const SenderId = z.string().trim().max(20, 'is at most 20 characters').optional();

const SendBody = z.object({
  recipient: z.string({ error: 'must be a phone number' }).trim().min(1, 'must not be empty'),
  message: MessageText,
  sender_id: SenderId,
});

const BulkBody = z.object({
  recipients: z
    .array(
      z.string({ error: 'must be phone numbers' }).max(64, 'holds an entry that is too long'),
      {
        error: 'must be a list of phone numbers',
      },
    )
    .min(1, 'must name at least one recipient')
    .max(
      MAX_BULK_RECIPIENTS,
      `takes at most ${MAX_BULK_RECIPIENTS.toLocaleString('en')} numbers per send; split the list`,
    ),
  message: MessageText,
  sender_id: SenderId,
  variables: z
    .record(z.string(), z.record(z.string(), z.union([z.string(), z.number()])))
    .optional(),
});

function checkedSender(ctx: ServiceContext, orgId: string, senderId: string | undefined) {
  if (senderId === undefined || senderId === '') return null;
  if (!approvedSenderNames(ctx, orgId).includes(senderId)) {
    throw badRequest(`The sender ID "${senderId}" is not approved for this organization.`);
  }
  return senderId;
}

function checkedSegments(text: string, who?: string): number {
  const { segments } = countSegments(text);
  if (segments > MAX_SEGMENTS) {
    throw badRequest(
      `The message${who === undefined ? '' : ` to ${who}`} takes ${String(segments)} parts; at most ${String(MAX_SEGMENTS)} are allowed. Shorten it.`,
    );
  }
  return segments;
}

/** {{name}} replaced by the recipient's value; names without a value become empty. */
export function filledTemplate(template: string, values: Record<string, string | number>): string {
  return template.replace(/\{\{(\w+)\}\}/g, (_whole, name: string) =>
    Object.hasOwn(values, name) ? String(values[name]) : '',
  );
}

const providerRef = () => `FUL-${randomBytes(6).toString('hex').toUpperCase()}`;

/** Settles the pending or sent messages named by the job. */
function settle(ctx: ServiceContext, ids: string[]): void {
  const { failing_prefix: failing } = deliverySettings(ctx);
  const now = ctx.clock.iso();
  for (const id of ids) {
    const record = messages(ctx).get(id);
    if (!record || (record.status !== 'pending' && record.status !== 'sent')) continue;
    const fails = failing !== '' && record.recipient.startsWith(failing);
    messages(ctx).update(id, {
      status: fails ? 'failed' : 'delivered',
      failure_reason: fails ? 'The network did not deliver the message.' : null,
      sent_at: record.sent_at ?? now,
    });
  }
}

export function setupSending(ctx: ServiceContext): void {
  ctx.scheduler.handle(SETTLE_JOB, (payload) => {
    const ids = Array.isArray(payload.message_ids) ? payload.message_ids.map(String) : [];
    settle(ctx, ids);
  });
}

function scheduleSettle(ctx: ServiceContext, ids: string[]): void {
  if (ids.length === 0) return;
  ctx.scheduler.after(SETTLE_JOB, deliverySettings(ctx).settle_after_ms, { message_ids: ids });
}

type Draft = Omit<MessageRecord, 'id' | 'org_id' | 'created_by' | 'created_at'>;

function store(ctx: ServiceContext, orgId: string, userId: string, drafts: Draft[]) {
  const at = ctx.clock.iso();
  return drafts.map((draft) =>
    messages(ctx).insert({
      ...draft,
      id: ctx.store.newId(),
      org_id: orgId,
      created_by: userId,
      created_at: at,
    }),
  );
}

export function sendingRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<OrgParams>(`${BASE}/send`, inOrg('member'), async (request) => {
    const { orgId } = request.params;
    const body = parseInput(SendBody, request.body);
    const recipient = normalisedNumber(body.recipient);
    if (recipient === null) {
      throw badRequest(
        `"${body.recipient}" is not a phone number: write it in international form, 9 to 15 digits (e.g. 255712345678).`,
      );
    }
    const sender = checkedSender(ctx, orgId, body.sender_id);
    const segments = checkedSegments(body.message);
    const [sent] = ctx.store.transaction(() => {
      takeUnits(ctx, orgId, segments);
      return store(ctx, orgId, currentUser(request).id, [
        {
          recipient,
          message: body.message,
          sender_id: sender,
          status: 'sent',
          carrier: carrierOf(recipient),
          provider_ref: providerRef(),
          batch_id: null,
          segments,
          units: segments,
          failure_reason: null,
          sent_at: ctx.clock.iso(),
        },
      ]);
    });
    if (!sent) throw new Error('The message was not stored.');
    scheduleSettle(ctx, [sent.id]);
    return { id: sent.id, recipient: sent.recipient, status: sent.status, segments };
  });

  app.post<OrgParams>(
    `${BASE}/bulk`,
    { ...inOrg('member'), bodyLimit: megabytes(8) },
    async (request) => {
      const { orgId } = request.params;
      const body = parseInput(BulkBody, request.body);
      const sender = checkedSender(ctx, orgId, body.sender_id);
      const batchId = ctx.store.newId();
      const drafts: Draft[] = body.recipients.map((raw) => {
        const recipient = normalisedNumber(raw);
        const base = { sender_id: sender, batch_id: batchId, sent_at: null };
        if (recipient === null) {
          return {
            ...base,
            recipient: raw.trim(),
            message: body.message,
            status: 'failed',
            carrier: null,
            provider_ref: null,
            segments: 0,
            units: 0,
            failure_reason: 'Not a phone number: 9 to 15 digits are needed.',
          };
        }
        const values = body.variables?.[raw] ?? body.variables?.[recipient] ?? {};
        const text =
          body.variables === undefined ? body.message : filledTemplate(body.message, values);
        const segments = checkedSegments(text, recipient);
        return {
          ...base,
          recipient,
          message: text,
          status: 'pending',
          carrier: carrierOf(recipient),
          provider_ref: providerRef(),
          segments,
          units: segments,
          failure_reason: null,
        };
      });
      const cost = drafts.reduce((sum, draft) => sum + draft.units, 0);
      const accepted = drafts.filter((draft) => draft.status === 'pending').length;
      if (accepted === 0) {
        throw badRequest('None of the recipients is a phone number; nothing was sent.');
      }
      const stored = ctx.store.transaction(() => {
        takeUnits(ctx, orgId, cost);
        return store(ctx, orgId, currentUser(request).id, drafts);
      });
      scheduleSettle(
        ctx,
        stored.filter((record) => record.status === 'pending').map((record) => record.id),
      );
      return {
        batch_id: batchId,
        sent_count: accepted,
        failed_count: drafts.length - accepted,
        total_messages: drafts.length,
        units_used: cost,
      };
    },
  );
}
