import type { Area } from '../../core/context.ts';
import { registerSearchCollection } from '../../core/search.ts';
import { duplicateRoutes } from './duplicates.ts';
import { googleRoutes } from './google.ts';
import { groupRoutes } from './groups.ts';
import { contactRoutes } from './routes.ts';
import { contactSearch } from './search.ts';

// Each signed-in user's contacts: the users they added, address-book entries with their details,
// groups, duplicate detection with merge and undo, and Google address-book synchronisation.

export { seedDemoContacts } from './demo.ts';

export const contactsArea: Area = {
  name: 'contacts',
  routes: {
    api(app, ctx) {
      // The fixed paths first in reading order; the router prefers them over parameters anyway.
      groupRoutes(app, ctx);
      duplicateRoutes(app, ctx);
      googleRoutes(app, ctx);
      contactRoutes(app, ctx);
    },
  },
  setup(ctx) {
    registerSearchCollection(ctx, contactSearch);
  },
};
