import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { dayNumber } from '../../core/dates.ts';
import { parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  DAY_MS,
  MAX_BULK_RECIPIENTS,
  MAX_SEGMENTS,
  MESSAGE_STATUSES,
  VALIDITY_DAYS,
  approvedSenderNames,
  messageView,
  messages,
  type MessageRecord,
} from './records.ts';

// The message history (newest first, by offset and limit, with filters) and the account's
// configuration.

const BASE = '/sms/orgs/:orgId';
type OrgParams = { Params: { orgId: string } };

const blankToUndefined = (value: unknown) => (value === '' ? undefined : value);

/** A day "YYYY-MM-DD" (midnight UTC) or an instant in ISO-8601 form. */
const Moment = z.preprocess(
  blankToUndefined,
  z
    .string()
    .trim()
    .refine(
      (value) => dayNumber(value) !== null || !Number.isNaN(Date.parse(value)),
      'must be a date such as 2025-03-10 or a date and time in ISO-8601 form',
    )
    .optional(),
);

const ListQuery = field.offsetQuery(50, 500).extend({
  status: z.preprocess(blankToUndefined, field.oneOf(MESSAGE_STATUSES).optional()),
  recipient: z.preprocess(blankToUndefined, z.string().trim().max(64).optional()),
  batch_id: z.preprocess(blankToUndefined, field.id().optional()),
  from: Moment,
  to: Moment,
});

/**
 * The created-at condition: from the first instant of `from` (a day's midnight UTC, or the
 * instant given) up to the end of `to` (before the next day's midnight, or up to and including
 * the instant given).
 */
function createdBetween(from: string | undefined, to: string | undefined) {
  if (from === undefined && to === undefined) return undefined;
  const condition: { gte?: string; lt?: string; lte?: string } = {};
  if (from !== undefined) {
    const day = dayNumber(from);
    condition.gte = new Date(day === null ? Date.parse(from) : day * DAY_MS).toISOString();
  }
  if (to !== undefined) {
    const day = dayNumber(to);
    if (day === null) condition.lte = new Date(Date.parse(to)).toISOString();
    else condition.lt = new Date((day + 1) * DAY_MS).toISOString();
  }
  return condition;
}

export function messageRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/messages`, inOrg('member'), async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const created = createdBetween(query.from, query.to);
    const filter = {
      org_id: request.params.orgId,
      ...(query.status === undefined ? {} : { status: query.status }),
      ...(query.batch_id === undefined ? {} : { batch_id: query.batch_id }),
      ...(created === undefined ? {} : { created_at: created }),
    };
    const orderBy: ['created_at', 'desc'][] = [['created_at', 'desc']];
    const digits = query.recipient?.replace(/\D/g, '') ?? '';
    const search = query.recipient === undefined ? '' : digits || query.recipient;
    if (search === '') {
      const slice = messages(ctx).slice(filter, {
        offset: query.offset,
        limit: query.limit,
        orderBy,
      });
      return { messages: slice.items.map(messageView), total: slice.total };
    }
    const matching = messages(ctx)
      .where(filter, { orderBy })
      .filter((record: MessageRecord) => record.recipient.includes(search));
    return {
      messages: matching.slice(query.offset, query.offset + query.limit).map(messageView),
      total: matching.length,
    };
  });

  app.get<OrgParams>(`${BASE}/config`, inOrg('member'), async (request) => {
    const approved = approvedSenderNames(ctx, request.params.orgId);
    return {
      sender_ids: approved,
      default_sender_id: approved[0] ?? null,
      max_bulk_recipients: MAX_BULK_RECIPIENTS,
      max_segments: MAX_SEGMENTS,
      units_per_segment: 1,
      package_validity_days: VALIDITY_DAYS,
      part_limits: { gsm7_single: 160, gsm7_part: 153, ucs2_single: 70, ucs2_part: 67 },
    };
  });
}
