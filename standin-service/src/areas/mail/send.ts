import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { megabytes } from '../../core/http.ts';
import { canRead, mediaFiles } from '../media/index.ts';
import { storeMessage, type NewAttachment } from './delivery.ts';
import { audience, threadView, threads, usableAccount, type Address } from './records.ts';

const EMAIL = /^[^\s@<>(),;:"]+@[^\s@<>(),;:"]+\.[^\s@<>(),;:"]+$/;
const MAX_RECIPIENTS = 100;

/** A list of {email, name?}; a malformed address is refused by name. */
export const addressList = (name: string) =>
  z
    .array(
      z.object(
        {
          email: z.string({ error: 'must be text' }).trim().max(254),
          name: z.string().trim().max(200).optional(),
        },
        { error: 'must be a list of {"email", "name"}' },
      ),
      { error: 'must be a list of {"email", "name"}' },
    )
    .max(MAX_RECIPIENTS, `may hold at most ${MAX_RECIPIENTS} addresses`)
    .superRefine((list, issues) => {
      const bad = list.find((entry) => !EMAIL.test(entry.email));
      if (bad) {
        issues.addIssue({
          code: 'custom',
          message: `holds "${bad.email}", which is not an e-mail address (in ${name})`,
        });
      }
    })
    .transform((list): Address[] =>
      list.map((entry) => ({ email: entry.email.toLowerCase(), name: entry.name ?? '' })),
    );

const SendBody = z
  .object({
    account_id: field.id(),
    to_addresses: addressList('To'),
    cc_addresses: addressList('Cc').optional(),
    bcc_addresses: addressList('Bcc').optional(),
    subject: z.string().trim().max(998, 'must be at most 998 characters long').default(''),
    body_text: z.string().max(megabytes(5)).default(''),
    body_html: z.string().max(megabytes(5)).optional(),
    thread_id: field.id().optional(),
    reply_to_message_id: z.string().trim().max(998).optional(),
    attachments: z
      .array(
        z.object({
          attachment_id: field.id(),
          file_name: field.text(255).optional(),
          mime_type: field.text(255).optional(),
          size_bytes: z.number().int().min(0).optional(),
        }),
        { error: 'must be a list of uploaded files' },
      )
      .max(20, 'may hold at most 20 files')
      .default([]),
  })
  .refine((body) => body.to_addresses.length > 0, {
    message: 'must name at least one recipient',
    path: ['to_addresses'],
  });

export function sendRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<{ Params: { orgId: string } }>(
    '/mail/orgs/:orgId/send',
    { ...inOrg('member'), bodyLimit: megabytes(12) },
    async (request, reply) => {
      const body = parseInput(SendBody, request.body);
      const { user_id } = currentMembership(request);
      const account = usableAccount(ctx, request, body.account_id);
      if (body.thread_id) {
        const thread = threads(ctx).get(body.thread_id);
        if (!thread || thread.account_id !== account.id) {
          throw badRequest('The field "thread_id" must name a thread of this mailbox.');
        }
      }
      const files: NewAttachment[] = body.attachments.map((entry) => {
        const media = mediaFiles(ctx).get(entry.attachment_id);
        if (!media || !canRead(ctx, media, user_id)) {
          throw badRequest(`No uploaded file of yours has the id "${entry.attachment_id}".`);
        }
        return {
          media_id: media.id,
          file_name: media.file_name,
          mime_type: media.mime_type,
          size_bytes: media.file_size,
        };
      });
      const stored = storeMessage(ctx, {
        account,
        direction: 'outgoing',
        from: { email: account.email_address, name: account.display_name ?? '' },
        to: body.to_addresses,
        cc: body.cc_addresses ?? [],
        bcc: body.bcc_addresses ?? [],
        subject: body.subject,
        body_text: body.body_text,
        body_html: body.body_html ?? '',
        thread_id: body.thread_id ?? null,
        in_reply_to: body.reply_to_message_id || null,
        attachments: files,
      });
      ctx.hub.emitToMany(audience(ctx, account), 'email_sent', {
        thread_id: stored.thread.id,
        account_id: account.id,
      });
      return reply.code(201).send({
        thread_id: stored.thread.id,
        message_id: stored.message.id,
        message_id_header: stored.message.message_id_header,
        thread: threadView(stored.thread),
      });
    },
  );
}
