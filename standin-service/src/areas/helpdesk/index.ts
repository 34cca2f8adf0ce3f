import type { Area } from '../../core/context.ts';
import { dashboardRoutes } from './dashboard.ts';
import { discussionRoutes } from './discussion.ts';
import { settingsRoutes } from './settings.ts';
import { ticketRoutes } from './tickets.ts';

// The IT helpdesk of each organisation: tickets numbered per organisation with service-level
// deadlines, comments and internal notes, collaborators, a dashboard, and the settings (agents,
// categories, service-level policies). Ticket events go out as "helpdesk_event".

export { seedDemoHelpdesk } from './demo.ts';

export const helpdeskArea: Area = {
  name: 'helpdesk',
  routes: {
    api(app, ctx) {
      ticketRoutes(app, ctx);
      discussionRoutes(app, ctx);
      settingsRoutes(app, ctx);
      dashboardRoutes(app, ctx);
    },
  },
};
