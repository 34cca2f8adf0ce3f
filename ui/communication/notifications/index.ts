// The notification pieces other areas and modules use. The centre, the toasts and the event
// handling load on their own (see area.ts).
export { installNotificationsArea } from './area';
export { getChannelId, notificationChannelStore, pushNotification } from './channelStore';
export type { NotificationAction, NotificationBody, Severity } from './types';
