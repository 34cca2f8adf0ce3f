import type { Area } from '../../core/context.ts';
import { creditRoutes, setupCredits } from './credits.ts';
import { messageRoutes } from './messages.ts';
import { senderIdRoutes } from './senderIds.ts';
import { sendingRoutes, setupSending } from './sending.ts';

// The SMS service of each organisation: single and bulk sends charged per part from prepaid
// packages, the message history, sender-ID requests and their review.

export { seedDemoSms } from './demo.ts';
export { smsControlRoutes } from './senderIds.ts';

export const smsArea: Area = {
  name: 'sms',
  routes: {
    api(app, ctx) {
      sendingRoutes(app, ctx);
      messageRoutes(app, ctx);
      creditRoutes(app, ctx);
      senderIdRoutes(app, ctx);
    },
  },
  setup(ctx) {
    setupCredits();
    setupSending(ctx);
  },
};
