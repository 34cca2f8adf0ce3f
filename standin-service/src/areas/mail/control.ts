import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { accountOrFirst, bulkDeliver, deliver } from './delivery.ts';
import { threadView } from './records.ts';
import { addressList } from './send.ts';

// Test hooks: mail arriving from outside, and many threads at once.

const Sender = z.union([
  z
    .string()
    .trim()
    .transform((email) => ({ email, name: '' })),
  z.object({ email: z.string().trim(), name: z.string().trim().optional() }),
]);

const DeliverBody = z.object({
  account_id: field.id().optional(),
  from: Sender,
  to: addressList('to').optional(),
  cc: addressList('cc').optional(),
  subject: z.string().max(998).default(''),
  text: z.string().default(''),
  html: z.string().default(''),
  in_reply_to: z.string().trim().optional(),
  attachments: z
    .array(
      z.object({
        file_name: z.string().max(500),
        mime_type: z.string().trim().max(255).default('application/octet-stream'),
        content_base64: z.string().default(''),
      }),
    )
    .max(20)
    .default([]),
});

const BulkBody = z.object({
  account_id: field.id().optional(),
  count: z.number().int().min(1, 'must be 1 or more').max(20_000, 'must be at most 20000'),
});

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function mailControlRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/control/mail/deliver', async (request, reply) => {
    const body = parseInput(DeliverBody, request.body);
    const account = accountOrFirst(ctx, body.account_id);
    if (!account) throw notFound('No mail account has this id.');
    const from = { email: body.from.email.toLowerCase(), name: body.from.name ?? '' };
    if (!EMAIL.test(from.email)) throw badRequest(`"${from.email}" is not an e-mail address.`);
    const stored = deliver(ctx, {
      account,
      from,
      to: body.to ?? [{ email: account.email_address, name: account.display_name ?? '' }],
      cc: body.cc ?? [],
      subject: body.subject,
      body_text: body.text,
      body_html: body.html,
      in_reply_to: body.in_reply_to ?? null,
      attachments: body.attachments.map((file) => ({
        file_name: file.file_name,
        mime_type: file.mime_type,
        bytes: Buffer.from(file.content_base64, 'base64'),
      })),
    });
    return reply.code(201).send({
      thread: threadView(stored.thread),
      message_id: stored.message.id,
      message_id_header: stored.message.message_id_header,
    });
  });

  app.post('/control/mail/bulk', async (request, reply) => {
    const body = parseInput(BulkBody, request.body);
    const account = accountOrFirst(ctx, body.account_id);
    if (!account) throw notFound('No mail account has this id; seed one first.');
    const started = performance.now();
    const inserted = bulkDeliver(ctx, account, body.count);
    return reply.code(201).send({
      account_id: account.id,
      inserted,
      duration_ms: Math.round(performance.now() - started),
    });
  });
}
