/** How loud a notification is; anything else reads as "info". */
export type Severity = 'info' | 'warning' | 'success' | 'error';

export const SEVERITIES: readonly Severity[] = ['info', 'warning', 'success', 'error'];

export interface NotificationAction {
  label: string;
  tab: string;
  params?: Record<string, unknown>;
}

/** A notification as the client shows and pushes it (the JSON text of a channel entry). */
export interface NotificationBody {
  notification_type: string;
  title: string;
  body?: string;
  icon?: string;
  is_read?: boolean;
  severity?: Severity;
  action?: NotificationAction;
  actor_name?: string;
}

/** A notification as the service lists it. */
export interface ServiceNotification {
  id: string;
  notification_type?: string | null;
  title?: string | null;
  body?: string | null;
  icon?: string | null;
  is_read?: boolean | null;
  severity?: string | null;
  action_label?: string | null;
  action_tab?: string | null;
  action_params?: unknown;
  actor_name?: string | null;
  created_at?: string | null;
}

/** A reminder as the service keeps it; only the fields this area reads. */
export interface Reminder {
  id: string;
  title?: string | null;
  body?: string | null;
  source_type?: string | null;
  source_id?: string | null;
  fire_at?: string | null;
  org_id?: string | null;
}

/** What the client posts to set a reminder. */
export interface NewReminder {
  title: string;
  body: string;
  icon: string;
  severity: Severity;
  source_type: string;
  source_id: string;
  fire_at: string;
  action_label?: string;
  action_tab?: string;
  action_params?: Record<string, unknown>;
}

/** A reminder that has come due, as its toast shows it. */
export interface FiredReminder {
  reminderId: string;
  orgId: string | null;
  title: string;
  body: string;
  icon: string;
  severity: Severity;
  action: NotificationAction | null;
}
