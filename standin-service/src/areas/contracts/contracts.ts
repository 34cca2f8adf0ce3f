import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { members } from '../organizations.ts';
import {
  BASE,
  CLOSED,
  CURRENCIES,
  READ,
  RENEWAL_TYPES,
  STATUSES,
  WRITE,
  categories,
  contractOf,
  contractView,
  contracts,
  events,
  recordEvent,
  type ContractRecord,
  type IdParams,
  type OrgParams,
} from './records.ts';
import { syncContractTimers } from './reminders.ts';
import { emitWebhook } from './webhooks.ts';

// Contracts: the list with its filters, creation, details, changes and deletion, the activity
// log, and the staff list that names the organisation's members.

const DATE = /^\d{4}-\d{2}-\d{2}$/;
const dateOnly = () =>
  field.blankless(
    z
      .string({ error: 'must be a date' })
      .regex(DATE, 'must be a date written YYYY-MM-DD')
      .refine((value) => !Number.isNaN(Date.parse(`${value}T00:00:00Z`)), 'is not a real date'),
  );
const wholeOrNull = (max: number) =>
  z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .min(0, 'must be 0 or more')
    .max(max, `must be at most ${String(max)}`)
    .nullable()
    .optional();

const Fields = z.object({
  title: field.text(300),
  description: field.blankless(z.string().trim().max(20_000, 'is too long')),
  reference_number: field.blankless(z.string().trim().max(100, 'is too long')),
  category_id: field.blankless(field.id()),
  value: z
    .number({ error: 'must be a number' })
    .finite('must be a number')
    .min(0, 'must not be negative')
    .max(1e15, 'is too large')
    .nullable()
    .optional(),
  currency: field.oneOf(CURRENCIES).default('USD'),
  effective_date: dateOnly(),
  expiry_date: dateOnly(),
  renewal_type: field.oneOf(RENEWAL_TYPES).default('NONE'),
  renewal_period_months: wholeOrNull(600),
  renewal_notice_days: wholeOrNull(3650),
  tags: z
    .array(z.string().trim().min(1).max(50), { error: 'must be a list of texts' })
    .max(30)
    .default([]),
});
type ContractFields = z.infer<typeof Fields>;

const ListQuery = field.pageQuery(20, 100).extend({
  search: z.string().trim().max(200).optional(),
  status: field.oneOf(STATUSES).optional(),
  category_id: z.string().trim().max(200).optional(),
});

/** Checks what no single field can: a known category and dates in order. */
function checkFields(
  ctx: ServiceContext,
  orgId: string,
  fields: Pick<ContractRecord, 'category_id' | 'effective_date' | 'expiry_date'>,
): void {
  if (fields.category_id) {
    const category = categories(ctx).get(fields.category_id);
    if (!category || category.org_id !== orgId)
      throw badRequest('The chosen category does not exist.');
  }
  if (fields.effective_date && fields.expiry_date && fields.expiry_date < fields.effective_date) {
    throw badRequest('The expiry date cannot be before the effective date.');
  }
}

function recordFields(body: ContractFields) {
  return {
    title: body.title,
    description: body.description ?? null,
    reference_number: body.reference_number ?? null,
    category_id: body.category_id ?? null,
    value: body.value ?? null,
    currency: body.currency,
    effective_date: body.effective_date ?? null,
    expiry_date: body.expiry_date ?? null,
    renewal_type: body.renewal_type,
    renewal_period_months:
      body.renewal_type === 'NONE' ? null : (body.renewal_period_months ?? null),
    renewal_notice_days: body.renewal_type === 'NONE' ? null : (body.renewal_notice_days ?? null),
    tags: [...new Set(body.tags)],
  };
}

/** The editable fields of a stored contract, as a change would send them. */
function editableOf(record: ContractRecord): Record<string, unknown> {
  return {
    title: record.title,
    description: record.description,
    reference_number: record.reference_number,
    category_id: record.category_id,
    value: record.value,
    currency: record.currency,
    effective_date: record.effective_date,
    expiry_date: record.expiry_date,
    renewal_type: record.renewal_type,
    renewal_period_months: record.renewal_period_months,
    renewal_notice_days: record.renewal_notice_days,
    tags: record.tags,
  };
}

export function createContract(
  ctx: ServiceContext,
  orgId: string,
  ownerId: string,
  input: unknown,
  status: ContractRecord['status'] = 'DRAFT',
): ContractRecord {
  const body = parseInput(Fields, input);
  const fields = recordFields(body);
  checkFields(ctx, orgId, fields);
  const now = ctx.clock.iso();
  const record = contracts(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    ...fields,
    status,
    owner_id: ownerId,
    current_version_id: null,
    created_at: now,
    updated_at: now,
    is_deleted: false,
  });
  recordEvent(ctx, record, 'contract_created', ownerId);
  syncContractTimers(ctx, record);
  return record;
}

export function contractRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/contracts`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const text = query.search?.toLowerCase() ?? '';
    const matching = contracts(ctx)
      .where(
        { org_id: request.params.orgId, ...(query.status ? { status: query.status } : {}) },
        { orderBy: [['created_at', 'desc']] },
      )
      .filter(
        (record) =>
          !record.is_deleted &&
          (!query.category_id || record.category_id === query.category_id) &&
          (text === '' ||
            record.title.toLowerCase().includes(text) ||
            (record.reference_number ?? '').toLowerCase().includes(text)),
      );
    const start = (query.page - 1) * query.per_page;
    return {
      data: matching
        .slice(start, start + query.per_page)
        .map((record) => contractView(ctx, record)),
      total: matching.length,
      page: query.page,
      per_page: query.per_page,
    };
  });

  app.post<OrgParams>(`${BASE}/contracts`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const record = createContract(ctx, org_id, user_id, request.body);
    const view = contractView(ctx, record);
    emitWebhook(ctx, org_id, 'contract.created', { contract: view });
    return reply.code(201).send(view);
  });

  app.get<IdParams>(`${BASE}/contracts/:id`, READ, async (request) =>
    contractView(ctx, contractOf(ctx, request.params.orgId, request.params.id)),
  );

  app.put<IdParams>(`${BASE}/contracts/:id`, WRITE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const current = contractOf(ctx, org_id, request.params.id);
    const given = request.body;
    if (typeof given !== 'object' || given === null || Array.isArray(given)) {
      throw badRequest('The request body must be a JSON object.');
    }
    const merged = recordFields(parseInput(Fields, { ...editableOf(current), ...given }));
    checkFields(ctx, org_id, merged);
    const updated = contracts(ctx).update(current.id, { ...merged, updated_at: ctx.clock.iso() });
    recordEvent(ctx, updated, 'contract_updated', user_id);
    syncContractTimers(ctx, updated);
    const view = contractView(ctx, updated);
    emitWebhook(ctx, org_id, 'contract.updated', { contract: view });
    return view;
  });

  app.delete<IdParams>(`${BASE}/contracts/:id`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const current = contractOf(ctx, org_id, request.params.id);
    if (CLOSED.includes(current.status)) {
      throw badRequest('A closed contract is kept for the record and cannot be deleted.');
    }
    const deleted = contracts(ctx).update(current.id, {
      is_deleted: true,
      updated_at: ctx.clock.iso(),
    });
    recordEvent(ctx, deleted, 'contract_deleted', user_id);
    syncContractTimers(ctx, deleted);
    emitWebhook(ctx, org_id, 'contract.deleted', { contract_id: current.id, title: current.title });
    return reply.code(204).send();
  });

  app.get<IdParams>(`${BASE}/contracts/:id/events`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return events(ctx)
      .where({ contract_id: contract.id }, { orderBy: [['created_at', 'desc']] })
      .map((event) => ({
        id: event.id,
        event_type: event.event_type,
        actor_id: event.actor_id,
        details: event.details,
        created_at: event.created_at,
      }));
  });

  app.get<OrgParams>(`${BASE}/staff`, READ, async (request) =>
    members(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['joined_at'] })
      .map((member) => {
        const user = userRecords(ctx.store).get(member.user_id);
        return {
          user_id: member.user_id,
          display_name: user?.display_name ?? '',
          username: user?.username ?? '',
        };
      }),
  );
}
