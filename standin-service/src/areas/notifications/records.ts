import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { conversations } from '../chat/records.ts';

// Each organisation's notification channel (a conversation of type "notification" without
// members, so no conversation list shows it) and the notifications of its members.

export const NOTIFICATION_SEVERITIES = ['info', 'warning', 'success', 'error'] as const;
const MAX_PARAMS_BYTES = 16 * 1024;

export interface ChannelRecord {
  /** The organisation's id. */
  id: string;
  conversation_id: string;
}

export interface NotificationRecord {
  id: string;
  org_id: string;
  /** Whom it is for. */
  user_id: string;
  /** Order within the user's list in the organisation (newest highest). */
  seq: number;
  notification_type: string;
  title: string;
  body: string;
  icon: string | null;
  is_read: boolean;
  severity: (typeof NOTIFICATION_SEVERITIES)[number];
  action_label: string | null;
  action_tab: string | null;
  action_params: Record<string, unknown> | null;
  actor_name: string | null;
  created_at: string;
}

/** What the notification shows, as the realtime event carries it. */
export interface NotificationBody {
  notification_type: string;
  title: string;
  body: string;
  icon?: string;
  is_read: boolean;
  severity: NotificationRecord['severity'];
  action?: { label: string; tab: string; params: Record<string, unknown> | null };
  actor_name?: string;
}

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    org_notification: {
      id: string;
      channel_id: string;
      notification: NotificationBody;
      created_at: string;
    };
  }
}

export const channels = (ctx: ServiceContext) =>
  ctx.store.collection<ChannelRecord>('notification_channels');
export const notifications = (ctx: ServiceContext) =>
  ctx.store.collection<NotificationRecord>('notifications', {
    indexes: [['org_id', 'user_id', 'seq']],
  });

/** The fields a notification is made of (the caller of the REST call gives `user_id` too). */
export const NotificationFields = z.object({
  notification_type: field.text(100),
  title: field.text(500),
  body: z
    .string({ error: 'must be text' })
    .trim()
    .max(5000, 'must be at most 5000 characters long')
    .default(''),
  icon: field.clearableText(100),
  severity: field.oneOf(NOTIFICATION_SEVERITIES).default('info'),
  action_label: field.clearableText(100),
  action_tab: field.clearableText(100),
  action_params: z
    .looseObject({})
    .nullable()
    .optional()
    .refine(
      (params) => !params || Buffer.byteLength(JSON.stringify(params), 'utf8') <= MAX_PARAMS_BYTES,
      `must be at most ${MAX_PARAMS_BYTES / 1024} KB as JSON`,
    ),
  actor_name: field.clearableText(200),
});
export type NotificationInput = z.infer<typeof NotificationFields>;

/** The organisation's channel, made on first use. */
export function channelOf(ctx: ServiceContext, orgId: string): string {
  const known = channels(ctx).get(orgId);
  if (known) return known.conversation_id;
  return ctx.store.transaction(() => {
    const now = ctx.clock.iso();
    const conversation = conversations(ctx).insert({
      id: ctx.store.newId(),
      conversation_type: 'notification',
      name: 'Notifications',
      avatar_url: null,
      direct_key: null,
      last_index: 0,
      created_by: 'system',
      created_at: now,
      updated_at: now,
    });
    channels(ctx).insert({ id: orgId, conversation_id: conversation.id });
    return conversation.id;
  });
}

export function notificationView(record: NotificationRecord) {
  return {
    id: record.id,
    notification_type: record.notification_type,
    title: record.title,
    body: record.body,
    icon: record.icon,
    is_read: record.is_read,
    severity: record.severity,
    action_label: record.action_label,
    action_tab: record.action_tab,
    action_params: record.action_params,
    actor_name: record.actor_name,
    created_at: record.created_at,
  };
}

export function notificationBody(record: NotificationRecord): NotificationBody {
  return {
    notification_type: record.notification_type,
    title: record.title,
    body: record.body,
    ...(record.icon ? { icon: record.icon } : {}),
    is_read: record.is_read,
    severity: record.severity,
    ...(record.action_tab
      ? {
          action: {
            label: record.action_label ?? 'View',
            tab: record.action_tab,
            params: record.action_params,
          },
        }
      : {}),
    ...(record.actor_name ? { actor_name: record.actor_name } : {}),
  };
}

/**
 * Stores a notification for a member of the organisation and tells their windows, unless they
 * posted it themselves (`quiet`): the window that posted it shows it already.
 */
export function notify(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  input: NotificationInput,
  options: { quiet?: boolean; createdAt?: string; isRead?: boolean } = {},
): NotificationRecord {
  if (!ctx.access.allows(orgId, userId, 'member')) {
    throw badRequest('Notifications go to members of the organization only.');
  }
  const channelId = channelOf(ctx, orgId);
  const stored = ctx.store.transaction(() => {
    const last = notifications(ctx).first(
      { org_id: orgId, user_id: userId },
      { orderBy: [['seq', 'desc']] },
    );
    return notifications(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      user_id: userId,
      seq: (last?.seq ?? 0) + 1,
      notification_type: input.notification_type,
      title: input.title,
      body: input.body,
      icon: input.icon || null,
      is_read: options.isRead ?? false,
      severity: input.severity,
      action_label: input.action_label || null,
      action_tab: input.action_tab || null,
      action_params: input.action_params ?? null,
      actor_name: input.actor_name || null,
      created_at: options.createdAt ?? ctx.clock.iso(),
    });
  });
  if (!options.quiet) {
    ctx.hub.emit(userId, 'org_notification', {
      id: stored.id,
      channel_id: channelId,
      notification: notificationBody(stored),
      created_at: stored.created_at,
    });
  }
  return stored;
}
