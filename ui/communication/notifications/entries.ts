import type { ChatMessage } from '../chat';
import type { NotificationBody, ServiceNotification } from './types';
import { actionOf, isRecord, severityOf, textOf } from './values';

export const SYSTEM_SENDER = 'system';
export const NOTIFICATION_MESSAGE = 'notification';

/** The channel id used when the service cannot name the organisation's channel. */
export const fallbackChannelId = (orgId: string): string => `notif-channel-${orgId}`;

export const WELCOME: NotificationBody = {
  notification_type: 'welcome',
  title: 'Welcome to Velmora',
  body: "Your organization notification channel is ready. You'll receive ticket updates and important alerts here.",
  icon: 'Sparkles',
  severity: 'success',
};

/** A channel entry holding a notification, as the chat store keeps messages. */
export function notificationEntry(
  channelId: string,
  id: string,
  body: NotificationBody,
  createdAt: string,
  index: number,
): ChatMessage {
  return {
    id,
    conversation_id: channelId,
    sender_id: SYSTEM_SENDER,
    message_type: NOTIFICATION_MESSAGE,
    ciphertext: [],
    plaintext: JSON.stringify(body),
    message_index: index,
    status: 'delivered',
    reply_to_id: null,
    created_at: createdAt,
    updated_at: createdAt,
  };
}

/** A listed notification as the body of an entry. */
export function bodyFromService(item: ServiceNotification): NotificationBody {
  const action = actionOf(item.action_label, item.action_tab, item.action_params, 'View');
  const body: NotificationBody = {
    notification_type: textOf(item.notification_type) ?? 'notification',
    title: textOf(item.title) ?? '',
    body: textOf(item.body) ?? '',
    severity: severityOf(item.severity),
    is_read: item.is_read === true,
  };
  const icon = textOf(item.icon);
  if (icon !== null) body.icon = icon;
  if (action !== null) body.action = action;
  const actor = textOf(item.actor_name);
  if (actor !== null) body.actor_name = actor;
  return body;
}

/** What a card shows of an entry, read defensively from its text. */
export interface ShownNotification {
  title: string;
  body: string;
  icon: string | null;
  severity: ReturnType<typeof severityOf>;
  isRead: boolean;
  action: ReturnType<typeof actionOf>;
  actorName: string | null;
}

/** The entry's notification, or null when its text is not a JSON object. */
export function readNotification(text: string): ShownNotification | null {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(parsed)) return null;
  const action = isRecord(parsed.action)
    ? actionOf(parsed.action.label, parsed.action.tab, parsed.action.params, 'View')
    : null;
  return {
    title: textOf(parsed.title) ?? '',
    body: textOf(parsed.body) ?? '',
    icon: textOf(parsed.icon),
    severity: severityOf(parsed.severity),
    isRead: parsed.is_read === true,
    action,
    actorName: textOf(parsed.actor_name),
  };
}
