import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../core/access.ts';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';

// Reminders a member sets in an organisation (a scheduled meeting, a follow-up). At its time a
// reminder fires: its creator hears of it on the realtime channel, and so does every participant
// of a scheduled call.

export const REMINDER_STATUSES = ['pending', 'fired', 'dismissed'] as const;
export type ReminderStatus = (typeof REMINDER_STATUSES)[number];
export const SEVERITIES = ['info', 'success', 'warning', 'critical'] as const;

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
  metadata: Record<string, unknown>;
  status: ReminderStatus;
  created_at: string;
}

declare module '../core/realtime.ts' {
  interface RealtimeEvents {
    reminder_fired: { reminder: ReminderRecord };
  }
}

export const reminders = (ctx: ServiceContext) =>
  ctx.store.collection<ReminderRecord>('reminders', {
    indexes: [['org_id', 'user_id', 'fire_at']],
  });

const FIRE_JOB = 'reminder.fire';
const jobId = (reminderId: string): string => `${FIRE_JOB}:${reminderId}`;
const MAX_METADATA_BYTES = 16 * 1024;
const MAX_PARTICIPANTS = 100;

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
    metadata: z.looseObject({}).default({}),
  })
  .superRefine((body, issues) => {
    if (Buffer.byteLength(JSON.stringify(body.metadata), 'utf8') > MAX_METADATA_BYTES) {
      issues.addIssue({
        code: 'custom',
        path: ['metadata'],
        message: `must be at most ${MAX_METADATA_BYTES / 1024} KB as JSON`,
      });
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
  ctx.hub.emitToMany(told, 'reminder_fired', { reminder: fired });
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
      const user = currentUser(request);
      const reminder = reminders(ctx).get(request.params.reminderId);
      if (!reminder || reminder.org_id !== request.params.orgId || reminder.user_id !== user.id) {
        throw notFound('No reminder of yours has this id.');
      }
      ctx.store.transaction(() => {
        reminders(ctx).delete(reminder.id);
        ctx.scheduler.cancel(jobId(reminder.id));
      });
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
