import type { Area } from '../../core/context.ts';
import { moduleStaffRoutes } from '../moduleStaff.ts';
import { catalogueRoutes } from './catalogue.ts';
import { customerRoutes } from './customers.ts';
import { dashboardRoutes } from './dashboard.ts';
import { facilityRoutes } from './facilities.ts';
import { faultRoutes } from './faults.ts';
import { geographyRoutes } from './geography.ts';
import { installationRoutes } from './installations.ts';
import { machineRoutes } from './machines.ts';
import { SANAREL_PRESETS } from './presets.ts';
import { tileRoutes } from './tiles.ts';

// Field service of medical equipment: the geography, facilities, the machine catalogue,
// installations with their report documents, customers, faults, the dashboard and the map tiles.

export { sanarelControlRoutes } from './control.ts';
export { seedDemoSanarel } from './demo.ts';

export const sanarelArea: Area = {
  name: 'sanarel',
  routes: {
    api(app, ctx) {
      geographyRoutes(app, ctx);
      catalogueRoutes(app, ctx);
      facilityRoutes(app, ctx);
      machineRoutes(app, ctx);
      customerRoutes(app, ctx);
      installationRoutes(app, ctx);
      faultRoutes(app, ctx);
      dashboardRoutes(app, ctx);
      tileRoutes(app, ctx);
      moduleStaffRoutes(app, ctx, {
        module: 'sanarel',
        roleField: 'sanarel_role',
        presets: SANAREL_PRESETS,
      });
    },
  },
};
