import type { Area } from '../../core/context.ts';
import { registerSearchCollection } from '../../core/search.ts';
import { accountRoutes } from './accounts.ts';
import { emailSearch } from './search.ts';
import { sendRoutes } from './send.ts';
import { threadRoutes } from './threads.ts';

// Shared and personal mailboxes of an organisation: accounts (credentials checked, never kept),
// threads and their messages, internal notes, sending, and the realtime news of each mailbox for
// the members who may read it.

export { accountOrFirst, bulkDeliver, deliver } from './delivery.ts';
export { accounts as mailAccounts, type AccountRecord as MailAccount } from './records.ts';
export { seedDemoMail } from './demo.ts';
export { mailControlRoutes } from './control.ts';

export const mailArea: Area = {
  name: 'mail',
  routes: {
    api(app, ctx) {
      accountRoutes(app, ctx);
      threadRoutes(app, ctx);
      sendRoutes(app, ctx);
    },
  },
  setup(ctx) {
    registerSearchCollection(ctx, emailSearch);
  },
};
