import type { Area } from '../../core/context.ts';
import { catalogueRoutes } from './catalogue.ts';
import { inventoryRoutes } from './inventory.ts';
import { reportRoutes } from './reports.ts';
import { saleRoutes } from './sales.ts';
import { staffRoutes } from './staff.ts';
import { transferRoutes } from './transfers.ts';

// The point of sale of each organisation, on its own service: till settings, products and
// categories, staff permissions, sales with their payments, stock kept per location in a ledger,
// transfers with acceptance and discrepancies, and the dashboard and reports.

export { posControlRoutes } from './control.ts';
export { seedDemoPos } from './demo.ts';

export const posArea: Area = {
  name: 'pos',
  routes: {
    pos(app, ctx) {
      catalogueRoutes(app, ctx);
      staffRoutes(app, ctx);
      saleRoutes(app, ctx);
      inventoryRoutes(app, ctx);
      transferRoutes(app, ctx);
      reportRoutes(app, ctx);
    },
  },
};
