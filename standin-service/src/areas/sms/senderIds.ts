import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import {
  TELECOMS,
  saveDeliverySettings,
  senderIdView,
  senderIds,
  type SenderIdRecord,
} from './records.ts';

// Sender-ID requests: a member asks for a name, the networks' reviewers approve it (for some
// networks) or reject it with a note, and a rejected request may be edited and sent again. The
// review itself happens outside the organisation, here through the control interface.

const BASE = '/sms/orgs/:orgId';
type OrgParams = { Params: { orgId: string } };
type RequestParams = { Params: { orgId: string; id: string } };

const RequestBody = z.object({
  sender_name: z
    .string({ error: 'must be text' })
    .trim()
    .min(1, 'is required')
    .max(20, 'is at most 20 characters')
    .regex(/^[A-Za-z0-9 .&-]+$/, 'may hold only letters, digits, spaces and . & -'),
  justification: z
    .string({ error: 'must be text' })
    .trim()
    .min(5, 'must be at least 5 characters')
    .max(2000, 'is too long'),
});

const ReviewBody = z.object({
  status: field.oneOf(['approved', 'rejected']),
  telecoms: z.array(field.oneOf(TELECOMS)).optional(),
  review_note: z.string().trim().max(1000).optional(),
});

const DeliveryBody = z.object({
  failing_prefix: z
    .string()
    .trim()
    .regex(/^\d{0,15}$/, 'must be digits only')
    .optional(),
  settle_after_ms: z.number().int().min(0).max(3_600_000).optional(),
});

/** Another live request of the organisation for the same name (case aside). */
function checkNameFree(ctx: ServiceContext, orgId: string, name: string, except?: string): void {
  const taken = senderIds(ctx)
    .where({ org_id: orgId })
    .find(
      (record) =>
        record.id !== except &&
        record.status !== 'rejected' &&
        record.sender_name.toLowerCase() === name.toLowerCase(),
    );
  if (taken) {
    throw conflict(
      `A request for the sender ID "${taken.sender_name}" is already ${taken.status}.`,
    );
  }
}

function requestOf(ctx: ServiceContext, orgId: string, id: string): SenderIdRecord {
  const record = senderIds(ctx).get(id);
  if (!record || record.org_id !== orgId) {
    throw notFound('No sender-ID request of this organization has this id.');
  }
  return record;
}

export function reviewSenderId(
  ctx: ServiceContext,
  id: string,
  review: z.infer<typeof ReviewBody>,
): SenderIdRecord {
  const record = senderIds(ctx).get(id);
  if (!record) throw notFound('No sender-ID request has this id.');
  if (record.status !== 'pending') {
    throw badRequest(`The request is already ${record.status}; only a pending one is reviewed.`);
  }
  const approved = review.status === 'approved';
  return senderIds(ctx).update(id, {
    status: review.status,
    telecoms: approved ? (review.telecoms ?? [...TELECOMS]) : [],
    review_note: approved ? null : review.review_note || 'The request was not approved.',
    reviewed_at: ctx.clock.iso(),
  });
}

export function senderIdRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/sender-ids/requests`, inOrg('member'), async (request) =>
    senderIds(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['created_at'] })
      .map(senderIdView),
  );

  app.post<OrgParams>(`${BASE}/sender-ids/request`, inOrg('member'), async (request, reply) => {
    const { orgId } = request.params;
    const body = parseInput(RequestBody, request.body);
    checkNameFree(ctx, orgId, body.sender_name);
    const record = senderIds(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      sender_name: body.sender_name,
      justification: body.justification,
      status: 'pending',
      telecoms: [],
      review_note: null,
      requested_by: currentUser(request).id,
      created_at: ctx.clock.iso(),
      reviewed_at: null,
    });
    return reply.code(201).send(senderIdView(record));
  });

  app.put<RequestParams>(
    `${BASE}/sender-ids/requests/:id/resubmit`,
    inOrg('member'),
    async (request) => {
      const { orgId, id } = request.params;
      const record = requestOf(ctx, orgId, id);
      if (record.status !== 'rejected') {
        throw badRequest(
          `Only a rejected request can be resubmitted; this one is ${record.status}.`,
        );
      }
      const body = parseInput(RequestBody, request.body);
      checkNameFree(ctx, orgId, body.sender_name, id);
      return senderIdView(
        senderIds(ctx).update(id, {
          sender_name: body.sender_name,
          justification: body.justification,
          status: 'pending',
          review_note: null,
          telecoms: [],
          reviewed_at: null,
        }),
      );
    },
  );
}

/** Control calls: review a sender-ID request; set which numbers fail and how fast messages settle. */
export function smsControlRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<{ Params: { id: string } }>('/control/sms/sender-ids/:id/review', async (request) =>
    senderIdView(reviewSenderId(ctx, request.params.id, parseInput(ReviewBody, request.body))),
  );
  app.put('/control/sms', async (request) => {
    const body = parseInput(DeliveryBody, request.body);
    const saved = saveDeliverySettings(ctx, {
      ...(body.failing_prefix === undefined ? {} : { failing_prefix: body.failing_prefix }),
      ...(body.settle_after_ms === undefined ? {} : { settle_after_ms: body.settle_after_ms }),
    });
    return { failing_prefix: saved.failing_prefix, settle_after_ms: saved.settle_after_ms };
  });
}
