import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { notify } from '../notifications/records.ts';
import {
  BASE,
  CLOSED,
  READ,
  SETTINGS,
  WRITE,
  categories,
  contractOf,
  contracts,
  recordEvent,
  type ContractRecord,
  type IdParams,
  type OrgParams,
} from './records.ts';
import { emitWebhook } from './webhooks.ts';

// Reminders on contracts, written by hand or made from the organisation's rules (so many days
// before expiry or before the renewal notice falls due). Each fires on the service clock at the
// start of its day (UTC): it is marked sent and the contract's owner is notified. A contract still
// active after its expiry date becomes EXPIRED.

export const REMINDER_JOB = 'contracts.reminder';
export const EXPIRY_JOB = 'contracts.expire';
const DAY_MS = 24 * 60 * 60 * 1000;
const DATE = /^\d{4}-\d{2}-\d{2}$/;

export interface ReminderRecord {
  id: string;
  org_id: string;
  contract_id: string;
  reminder_date: string;
  title: string;
  description: string | null;
  source: 'AUTO' | 'MANUAL';
  rule_id: string | null;
  is_sent: boolean;
  sent_at: string | null;
  created_by: string | null;
  created_at: string;
}

export interface ReminderRuleRecord {
  id: string;
  org_id: string;
  category_id: string | null;
  days_before: number;
  reminder_type: 'EXPIRY' | 'RENEWAL_NOTICE';
  is_active: boolean;
  created_at: string;
}

export const reminders = (ctx: ServiceContext) =>
  ctx.store.collection<ReminderRecord>('contract_reminders', {
    indexes: [
      ['contract_id', 'reminder_date'],
      ['org_id', 'reminder_date'],
    ],
  });
export const reminderRules = (ctx: ServiceContext) =>
  ctx.store.collection<ReminderRuleRecord>('contract_reminder_rules', {
    indexes: [['org_id', 'created_at']],
  });

const dayStart = (date: string): number => Date.parse(`${date}T00:00:00Z`);
const shifted = (date: string, days: number): string =>
  new Date(dayStart(date) + days * DAY_MS).toISOString().slice(0, 10);
const today = (ctx: ServiceContext): string => ctx.clock.iso().slice(0, 10);

const dateText = z
  .string({ error: 'must be a date' })
  .regex(DATE, 'must be a date written YYYY-MM-DD')
  .refine((value) => !Number.isNaN(dayStart(value)), 'is not a real date');

const ReminderBody = z.object({
  reminder_date: dateText,
  title: field.text(200),
  description: field.blankless(z.string().trim().max(2000, 'is too long')),
});

const RuleBody = z.object({
  category_id: field.blankless(field.id()),
  days_before: z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .min(1, 'must be at least 1')
    .max(3650, 'must be at most 3650')
    .default(30),
  reminder_type: field.oneOf(['EXPIRY', 'RENEWAL_NOTICE']).default('EXPIRY'),
  is_active: z.boolean().default(true),
});

const CalendarQuery = z.object({ start: dateText, end: dateText });

function schedule(ctx: ServiceContext, reminder: ReminderRecord): void {
  ctx.scheduler.schedule(REMINDER_JOB, dayStart(reminder.reminder_date), {}, reminder.id);
}

function insertReminder(
  ctx: ServiceContext,
  contract: ContractRecord,
  input: Omit<
    ReminderRecord,
    'id' | 'org_id' | 'contract_id' | 'is_sent' | 'sent_at' | 'created_at'
  >,
): ReminderRecord {
  const record = reminders(ctx).insert({
    id: ctx.store.newId(),
    org_id: contract.org_id,
    contract_id: contract.id,
    ...input,
    is_sent: false,
    sent_at: null,
    created_at: ctx.clock.iso(),
  });
  schedule(ctx, record);
  return record;
}

/**
 * Makes the contract's automatic reminders match the rules again (keeping those already sent)
 * and sets when it expires.
 */
export function syncContractTimers(ctx: ServiceContext, contract: ContractRecord): void {
  for (const old of reminders(ctx).where({ contract_id: contract.id })) {
    if (old.source === 'AUTO' && !old.is_sent) {
      ctx.scheduler.cancel(old.id);
      reminders(ctx).delete(old.id);
    }
  }
  ctx.scheduler.cancel(`expire:${contract.id}`);
  if (contract.is_deleted || CLOSED.includes(contract.status) || !contract.expiry_date) return;
  ctx.scheduler.schedule(
    EXPIRY_JOB,
    dayStart(contract.expiry_date) + DAY_MS,
    {},
    `expire:${contract.id}`,
  );
  const sent = reminders(ctx).where({ contract_id: contract.id });
  for (const rule of reminderRules(ctx).where({ org_id: contract.org_id })) {
    if (!rule.is_active || (rule.category_id && rule.category_id !== contract.category_id))
      continue;
    const notice = rule.reminder_type === 'RENEWAL_NOTICE';
    if (notice && contract.renewal_type === 'NONE') continue;
    const before = rule.days_before + (notice ? (contract.renewal_notice_days ?? 0) : 0);
    const date = shifted(contract.expiry_date, -before);
    if (
      date < today(ctx) ||
      sent.some((one) => one.rule_id === rule.id && one.reminder_date === date)
    ) {
      continue;
    }
    insertReminder(ctx, contract, {
      reminder_date: date,
      title: notice
        ? `Renewal notice due in ${String(rule.days_before)} days`
        : `Contract expires in ${String(rule.days_before)} days`,
      description: `${contract.title} expires on ${contract.expiry_date}.`,
      source: 'AUTO',
      rule_id: rule.id,
      created_by: null,
    });
  }
}

function syncOrg(ctx: ServiceContext, orgId: string): void {
  for (const contract of contracts(ctx).where({ org_id: orgId })) syncContractTimers(ctx, contract);
}

function fire(ctx: ServiceContext, id: string): void {
  const reminder = reminders(ctx).get(id);
  if (!reminder || reminder.is_sent) return;
  const contract = contracts(ctx).get(reminder.contract_id);
  if (!contract || contract.is_deleted) return;
  reminders(ctx).update(id, { is_sent: true, sent_at: ctx.clock.iso() });
  recordEvent(ctx, contract, 'reminder_sent', null, { reminder_id: id, title: reminder.title });
  if (ctx.access.allows(contract.org_id, contract.owner_id, 'member')) {
    notify(ctx, contract.org_id, contract.owner_id, {
      notification_type: 'contract_reminder',
      title: reminder.title,
      body: `${contract.title}${reminder.description ? ` — ${reminder.description}` : ''}`,
      severity: 'warning',
      icon: 'file-text',
      action_label: 'Open contract',
      action_tab: 'contracts',
      action_params: { contractId: contract.id },
    });
  }
}

function expire(ctx: ServiceContext, id: string): void {
  const contract = contracts(ctx).get(id);
  if (!contract || contract.is_deleted || contract.status !== 'ACTIVE') return;
  const expired = contracts(ctx).update(id, { status: 'EXPIRED', updated_at: ctx.clock.iso() });
  recordEvent(ctx, expired, 'status_changed', null, { from: 'ACTIVE', to: 'EXPIRED' });
  emitWebhook(ctx, expired.org_id, 'contract.expired', { contract_id: id, title: expired.title });
}

export function setupReminders(ctx: ServiceContext): void {
  ctx.scheduler.handle(REMINDER_JOB, (_payload, job) => {
    fire(ctx, job.id);
  });
  ctx.scheduler.handle(EXPIRY_JOB, (_payload, job) => {
    expire(ctx, job.id.slice('expire:'.length));
  });
}

function ruleView(ctx: ServiceContext, rule: ReminderRuleRecord) {
  return {
    ...rule,
    category_name: rule.category_id ? (categories(ctx).get(rule.category_id)?.name ?? null) : null,
  };
}

function ruleOf(ctx: ServiceContext, orgId: string, id: string): ReminderRuleRecord {
  const rule = reminderRules(ctx).get(id);
  if (!rule || rule.org_id !== orgId) throw notFound('Reminder rule not found');
  return rule;
}

function checkCategory(ctx: ServiceContext, orgId: string, categoryId: string | null | undefined) {
  if (!categoryId) return;
  const category = categories(ctx).get(categoryId);
  if (!category || category.org_id !== orgId)
    throw badRequest('The chosen category does not exist.');
}

export function createRule(
  ctx: ServiceContext,
  orgId: string,
  input: z.input<typeof RuleBody>,
): ReminderRuleRecord {
  const body = parseInput(RuleBody, input);
  checkCategory(ctx, orgId, body.category_id);
  const rule = reminderRules(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    category_id: body.category_id ?? null,
    days_before: body.days_before,
    reminder_type: body.reminder_type,
    is_active: body.is_active,
    created_at: ctx.clock.iso(),
  });
  syncOrg(ctx, orgId);
  return rule;
}

export function reminderRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<IdParams>(`${BASE}/contracts/:id/reminders`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return reminders(ctx).where({ contract_id: contract.id }, { orderBy: ['reminder_date'] });
  });

  app.post<IdParams>(`${BASE}/contracts/:id/reminders`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const body = parseInput(ReminderBody, request.body);
    if (body.reminder_date < today(ctx)) {
      throw badRequest('The reminder date cannot be in the past.');
    }
    const record = insertReminder(ctx, contract, {
      reminder_date: body.reminder_date,
      title: body.title,
      description: body.description ?? null,
      source: 'MANUAL',
      rule_id: null,
      created_by: user_id,
    });
    return reply.code(201).send(record);
  });

  app.delete<IdParams>(`${BASE}/reminders/:id`, WRITE, async (request, reply) => {
    const reminder = reminders(ctx).get(request.params.id);
    if (!reminder || reminder.org_id !== request.params.orgId) throw notFound('Reminder not found');
    ctx.scheduler.cancel(reminder.id);
    reminders(ctx).delete(reminder.id);
    return reply.code(204).send();
  });

  app.get<OrgParams>(`${BASE}/calendar`, READ, async (request) => {
    const query = parseInput(CalendarQuery, request.query, 'query');
    if (query.end < query.start) throw badRequest('The end of the range is before its start.');
    const orgId = request.params.orgId;
    const inRange = (date: string | null): date is string =>
      date !== null && date >= query.start && date <= query.end;
    const live = contracts(ctx)
      .where({ org_id: orgId })
      .filter((contract) => !contract.is_deleted);
    const titles = new Map(live.map((contract) => [contract.id, contract.title]));
    const expiries = live
      .filter((contract) => inRange(contract.expiry_date))
      .map((contract) => ({
        date: contract.expiry_date,
        type: 'expiry',
        title: contract.title,
        contract_id: contract.id,
        contract_title: contract.title,
      }));
    const due = reminders(ctx)
      .where({ org_id: orgId })
      .filter((reminder) => inRange(reminder.reminder_date) && titles.has(reminder.contract_id))
      .map((reminder) => ({
        date: reminder.reminder_date,
        type: 'reminder',
        title: reminder.title,
        contract_id: reminder.contract_id,
        contract_title: titles.get(reminder.contract_id) ?? '',
      }));
    return {
      events: [...expiries, ...due].sort((a, b) => String(a.date).localeCompare(String(b.date))),
    };
  });

  app.get<OrgParams>(`${BASE}/reminder-rules`, READ, async (request) =>
    reminderRules(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['created_at'] })
      .map((rule) => ruleView(ctx, rule)),
  );

  app.post<OrgParams>(`${BASE}/reminder-rules`, SETTINGS, async (request, reply) =>
    reply
      .code(201)
      .send(
        ruleView(
          ctx,
          createRule(ctx, request.params.orgId, request.body as z.input<typeof RuleBody>),
        ),
      ),
  );

  app.put<IdParams>(`${BASE}/reminder-rules/:id`, SETTINGS, async (request) => {
    const { orgId, id } = request.params;
    const current = ruleOf(ctx, orgId, id);
    const given = request.body;
    const body = parseInput(RuleBody, {
      category_id: current.category_id,
      days_before: current.days_before,
      reminder_type: current.reminder_type,
      is_active: current.is_active,
      ...(typeof given === 'object' && given !== null ? given : {}),
    });
    checkCategory(ctx, orgId, body.category_id);
    const updated = reminderRules(ctx).update(id, {
      ...body,
      category_id: body.category_id ?? null,
    });
    syncOrg(ctx, orgId);
    return ruleView(ctx, updated);
  });

  app.delete<IdParams>(`${BASE}/reminder-rules/:id`, SETTINGS, async (request, reply) => {
    const rule = ruleOf(ctx, request.params.orgId, request.params.id);
    reminderRules(ctx).delete(rule.id);
    syncOrg(ctx, rule.org_id);
    return reply.code(204).send();
  });
}
