import type { Area } from '../../core/context.ts';
import { registerSearchCollection } from '../../core/search.ts';
import { analysisRoutes, setupAnalysis } from './analysis.ts';
import { categoryRoutes } from './categories.ts';
import { commentRoutes } from './comments.ts';
import { contractRoutes } from './contracts.ts';
import { dashboardRoutes } from './dashboard.ts';
import { partyRoutes } from './parties.ts';
import { reminderRoutes, setupReminders } from './reminders.ts';
import { contractSearch } from './search.ts';
import { signatureRoutes } from './signatures.ts';
import { versionRoutes } from './versions.ts';
import { webhookRoutes } from './webhooks.ts';
import { workflowRoutes } from './workflow.ts';

// The contracts service of each organisation: contracts with their parties, documents, status
// life cycle and approval gates, signatures, reminders, analyses, comments, webhooks and dashboard.

export { seedDemoContracts } from './demo.ts';

export const contractsArea: Area = {
  name: 'contracts',
  routes: {
    api(app, ctx) {
      categoryRoutes(app, ctx);
      contractRoutes(app, ctx);
      workflowRoutes(app, ctx);
      versionRoutes(app, ctx);
      partyRoutes(app, ctx);
      reminderRoutes(app, ctx);
      signatureRoutes(app, ctx);
      analysisRoutes(app, ctx);
      commentRoutes(app, ctx);
      webhookRoutes(app, ctx);
      dashboardRoutes(app, ctx);
    },
  },
  setup(ctx) {
    setupReminders(ctx);
    setupAnalysis(ctx);
    registerSearchCollection(ctx, contractSearch);
  },
};
