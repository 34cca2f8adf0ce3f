import type { Area } from '../../core/context.ts';
import { assignmentRoutes } from './assignments.ts';
import { bulkRoutes } from './bulk.ts';
import { driverRoutes } from './drivers.ts';
import { insuranceRoutes, setUpInsuranceChecks } from './insurance.ts';
import { maintenanceRoutes } from './maintenance.ts';
import { staffRoutes } from './staff.ts';
import { trackingRoutes } from './tracking.ts';
import { vehicleRoutes } from './vehicles.ts';

// The fleet of each organisation: vehicles with their motor insurance (checked against the
// regulator's register, one vehicle or every uninsured one in the background, updates pushed as
// "fleet_insurance_updated"), bulk registration from spreadsheets, drivers, assignments,
// maintenance jobs, device positions, and who may do what in the module.

export { seedDemoFleet } from './demo.ts';

export const fleetArea: Area = {
  name: 'fleet',
  routes: {
    api(app, ctx) {
      bulkRoutes(app, ctx);
      insuranceRoutes(app, ctx);
      vehicleRoutes(app, ctx);
      driverRoutes(app, ctx);
      assignmentRoutes(app, ctx);
      maintenanceRoutes(app, ctx);
      trackingRoutes(app, ctx);
      staffRoutes(app, ctx);
    },
  },
  setup(ctx) {
    setUpInsuranceChecks(ctx);
  },
};
