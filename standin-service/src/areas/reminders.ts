import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../core/access.ts';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';

// Reminders a member sets in an organisation (a scheduled meeting, a follow-up). At its time a
// reminder fires: its creator hears of it on the realtime channel, and so does every participant
// of a scheduled call. A time already past fires at the scheduler's next run. A fired reminder
// stays listed (`?status=fired`) until its owner dismisses or snoozes it, so a client that was
// closed meanwhile can still show it.

export const REMINDER_STATUSES = ['pending', 'fired', 'dismissed'] as const;
export type ReminderStatus = (typeof REMINDER_STATUSES)[number];
export const SEVERITIES = ['info', 'success', 'warning', 'error', 'critical'] as const;

/** The kind of reminder whose participants are told too. */
export const SCHEDULED_CALL = 'scheduled_call';

export interface ReminderRecord {
  id: string;
  org_id: string;
  /** Who set it. */
  user_id: string;
  title: string;
  body: string | null;
  icon: string | null;
  severity: (typeof SEVERITIES)[number];
  source_type: string | null;
  source_id: string | null;
  fire_at: string;
  action_label: string | null;
  action_tab: string | null;
  action_params: Record<string, unknown> | null;
  metadata: Record<string, unknown>;
  status: ReminderStatus;
  created_at: string;
}

declare module '../core/realtime.ts' {
  interface RealtimeEvents {
    reminder_fired: ReminderFired;
  }
}

/** The event's payload: the reminder's fields flat, and the whole record under `reminder`. */
export type ReminderFired = Pick<
  ReminderRecord,
  | 'org_id'
  | 'title'
  | 'body'
  | 'icon'
  | 'severity'
  | 'action_label'
  | 'action_tab'
  | 'action_params'
  | 'source_type'
  | 'source_id'
  | 'fire_at'
> & { reminder_id: string; reminder: ReminderRecord };

export const reminders = (ctx: ServiceContext) =>
  ctx.store.collection<ReminderRecord>('reminders', {
    indexes: [['org_id', 'user_id', 'fire_at']],
  });

const FIRE_JOB = 'reminder.fire';
const jobId = (reminderId: string): string => `${FIRE_JOB}:${reminderId}`;
const MAX_METADATA_BYTES = 16 * 1024;
const MAX_PARTICIPANTS = 100;
const MAX_YEARS_AHEAD = 5;
const YEAR_MS = 365.25 * 24 * 60 * 60 * 1000;
const MAX_SNOOZE_MINUTES = 7 * 24 * 60;

const Participants = z
  .array(
    z.object(
      { id: field.id(), display_name: z.string().max(200).optional() },
      {
        error: 'must be a list of {"id", "display_name"}',
      },
    ),
    { error: 'must be a list of {"id", "display_name"}' },
  )
  .max(MAX_PARTICIPANTS, `may name at most ${MAX_PARTICIPANTS} people`);

export const NewReminderBody = z
  .object({
    title: field.text(200),
    body: field.optionalText(2000),
    icon: field.optionalText(100),
    severity: field.oneOf(SEVERITIES).default('info'),
    source_type: field.optionalText(100),
    source_id: field.optionalText(200),
    fire_at: z.iso.datetime({
      offset: true,
      error: 'must be a date and time such as 2030-06-01T10:00:00Z',
    }),
    action_label: field.optionalText(100),
    action_tab: field.optionalText(100),
    action_params: z.looseObject({}).nullable().optional(),
    metadata: z.looseObject({}).default({}),
  })
  .superRefine((body, issues) => {
    for (const name of ['metadata', 'action_params'] as const) {
      if (Buffer.byteLength(JSON.stringify(body[name] ?? null), 'utf8') > MAX_METADATA_BYTES) {
        issues.addIssue({
          code: 'custom',
          path: [name],
          message: `must be at most ${MAX_METADATA_BYTES / 1024} KB as JSON`,
        });
      }
    }
    if (body.source_type === SCHEDULED_CALL && body.metadata.participants !== undefined) {
      const result = Participants.safeParse(body.metadata.participants);
      if (!result.success) {
        issues.addIssue({
          code: 'custom',
          path: ['metadata', 'participants'],
          message: result.error.issues[0]?.message ?? 'is not valid',
        });
      }
    }
  });
export type NewReminder = z.input<typeof NewReminderBody>;

const ListQuery = z.object({ status: field.oneOf(REMINDER_STATUSES).optional() });

/** The participants of a scheduled call, as its metadata names them. */
function participantIds(reminder: Pick<ReminderRecord, 'source_type' | 'metadata'>): string[] {
  if (reminder.source_type !== SCHEDULED_CALL) return [];
  const parsed = Participants.safeParse(reminder.metadata.participants);
  return parsed.success ? parsed.data.map((entry) => entry.id) : [];
}

/** Stores a reminder of the organisation's member and sets it to fire at its time. */
export function createReminder(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  input: NewReminder,
): ReminderRecord {
  const body = parseInput(NewReminderBody, input);
  if (Date.parse(body.fire_at) > ctx.clock.now() + MAX_YEARS_AHEAD * YEAR_MS) {
    throw badRequest(`The field "fire_at" must be at most ${MAX_YEARS_AHEAD} years from now.`);
  }
  const strangers = participantIds({
    source_type: body.source_type ?? null,
    metadata: body.metadata,
  }).filter((id) => !ctx.access.allows(orgId, id, 'member'));
  if (strangers.length > 0) {
    throw badRequest(
      `Everyone in "metadata.participants" must be a member of this organization; ${strangers.join(', ')} is not.`,
    );
  }
  return ctx.store.transaction(() => {
    const reminder = reminders(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      user_id: userId,
      title: body.title,
      body: body.body || null,
      icon: body.icon || null,
      severity: body.severity,
      source_type: body.source_type || null,
      source_id: body.source_id || null,
      fire_at: new Date(body.fire_at).toISOString(),
      action_label: body.action_label || null,
      action_tab: body.action_tab || null,
      action_params: body.action_params ?? null,
      metadata: body.metadata,
      status: 'pending',
      created_at: ctx.clock.iso(),
    });
    ctx.scheduler.schedule(
      FIRE_JOB,
      Date.parse(reminder.fire_at),
      { reminder_id: reminder.id },
      jobId(reminder.id),
    );
    return reminder;
  });
}

function fire(ctx: ServiceContext, reminderId: string): void {
  const reminder = reminders(ctx).get(reminderId);
  if (reminder?.status !== 'pending') return;
  const fired = reminders(ctx).update(reminder.id, { status: 'fired' });
  // Participants who left the organisation since are no longer told.
  const told = [
    fired.user_id,
    ...participantIds(fired).filter((id) => ctx.access.allows(fired.org_id, id, 'member')),
  ];
  ctx.hub.emitToMany(told, 'reminder_fired', {
    reminder_id: fired.id,
    org_id: fired.org_id,
    title: fired.title,
    body: fired.body,
    icon: fired.icon,
    severity: fired.severity,
    action_label: fired.action_label,
    action_tab: fired.action_tab,
    action_params: fired.action_params ?? null,
    source_type: fired.source_type,
    source_id: fired.source_id,
    fire_at: fired.fire_at,
    reminder: fired,
  });
}

const SnoozeBody = z.object({
  minutes: z
    .number({ error: 'must be a whole number of minutes' })
    .int('must be a whole number of minutes')
    .min(1, `must be between 1 and ${MAX_SNOOZE_MINUTES}`)
    .max(MAX_SNOOZE_MINUTES, `must be between 1 and ${MAX_SNOOZE_MINUTES}`),
});

/** The caller's own reminder of the route's organisation, else 404. */
function ownReminder(ctx: ServiceContext, orgId: string, userId: string, id: string) {
  const reminder = reminders(ctx).get(id);
  if (!reminder || reminder.org_id !== orgId || reminder.user_id !== userId) {
    throw notFound('No reminder of yours has this id.');
  }
  return reminder;
}

type OrgParams = { orgId: string };

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>('/orgs/:orgId/reminders', inOrg('member'), async (request) => {
    const { status } = parseInput(ListQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    return reminders(ctx).where(
      { org_id, user_id, ...(status ? { status } : {}) },
      { orderBy: ['fire_at'] },
    );
  });

  app.post<{ Params: OrgParams }>(
    '/orgs/:orgId/reminders',
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const reminder = createReminder(ctx, org_id, user_id, request.body as NewReminder);
      return reply.code(201).send(reminder);
    },
  );

  app.delete<{ Params: OrgParams & { reminderId: string } }>(
    '/orgs/:orgId/reminders/:reminderId',
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const reminder = ownReminder(ctx, org_id, user_id, request.params.reminderId);
      ctx.store.transaction(() => {
        reminders(ctx).delete(reminder.id);
        ctx.scheduler.cancel(jobId(reminder.id));
      });
      return reply.code(204).send();
    },
  );

  // Fires again `minutes` from now, whether it fired already or not.
  app.post<{ Params: OrgParams & { reminderId: string } }>(
    '/orgs/:orgId/reminders/:reminderId/snooze',
    inOrg('member'),
    async (request) => {
      const { minutes } = parseInput(SnoozeBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const reminder = ownReminder(ctx, org_id, user_id, request.params.reminderId);
      const fireAt = ctx.clock.now() + minutes * 60_000;
      return ctx.store.transaction(() => {
        const snoozed = reminders(ctx).update(reminder.id, {
          fire_at: new Date(fireAt).toISOString(),
          status: 'pending',
        });
        ctx.scheduler.schedule(FIRE_JOB, fireAt, { reminder_id: reminder.id }, jobId(reminder.id));
        return snoozed;
      });
    },
  );

  // Done with a fired reminder: it leaves the `fired` list.
  app.post<{ Params: OrgParams & { reminderId: string } }>(
    '/orgs/:orgId/reminders/:reminderId/dismiss',
    inOrg('member'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const reminder = ownReminder(ctx, org_id, user_id, request.params.reminderId);
      if (reminder.status === 'pending') {
        throw conflict('This reminder has not fired yet; delete it to cancel it.');
      }
      if (reminder.status === 'fired') reminders(ctx).update(reminder.id, { status: 'dismissed' });
      return reply.code(204).send();
    },
  );
}

export const remindersArea: Area = {
  name: 'reminders',
  routes: { api: routes },
  setup(ctx) {
    ctx.scheduler.handle(FIRE_JOB, (payload) => fire(ctx, String(payload.reminder_id)));
  },
};
