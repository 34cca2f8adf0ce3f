import { lazyScreen, overlays, screens } from '../../core/workspace/slots';
import { addWorkspaceStartHook } from '../../core/workspace/startHooks';

/**
 * Puts the notification channel into the workspace: the notification centre in the chats pane,
 * the ticket and reminder toasts, and the channel's loading and events. Their code loads after
 * sign-in, never with the sign-in screen.
 */
export function installNotificationsArea(): void {
  screens.fill(
    'chats.notifications',
    lazyScreen(async () => (await import('./centre/NotificationCentre')).NotificationCentre),
  );
  overlays.fill(
    'helpdesk-alerts',
    lazyScreen(async () => (await import('./toasts/TicketToasts')).TicketToasts),
  );
  overlays.fill(
    'reminders',
    lazyScreen(async () => (await import('./toasts/ReminderToasts')).ReminderToasts),
  );
  addWorkspaceStartHook(() => {
    let stop: (() => void) | null = null;
    let stopped = false;
    import('./session')
      .then(({ startNotifications }) => {
        if (!stopped) stop = startNotifications();
      })
      .catch((error: unknown) => {
        console.error('[Notifications] could not start:', error);
      });
    return () => {
      stopped = true;
      stop?.();
    };
  });
}
