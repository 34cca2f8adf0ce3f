import type { Area } from '../../core/context.ts';
import { notificationRoutes } from './routes.ts';

// The organisation's notification channel and each member's notifications in it: listed newest
// first, marked read one by one or all at once, and pushed on the realtime channel.

export { notificationControlRoutes } from './control.ts';
export { seedDemoNotifications } from './demo.ts';
export { notify, type NotificationInput } from './records.ts';

export const notificationsArea: Area = {
  name: 'notifications',
  routes: { api: notificationRoutes },
};
