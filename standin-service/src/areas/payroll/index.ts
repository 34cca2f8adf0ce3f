import type { Area } from '../../core/context.ts';
import { moduleStaffRoutes } from '../moduleStaff.ts';
import { loanRoutes } from './loans.ts';
import { PAYROLL_PRESETS } from './records.ts';
import { runRoutes } from './runs.ts';
import { structureRoutes } from './structures.ts';

// Payroll of each organisation: salary structures with their components, runs whose payslips are
// worked out when the run is made (gross, NSSF, NHIF, PAYE, loans, net), loans, overtime, and who
// may do what in the module.

export { seedDemoPayroll } from './demo.ts';

export const payrollArea: Area = {
  name: 'payroll',
  routes: {
    api(app, ctx) {
      structureRoutes(app, ctx);
      runRoutes(app, ctx);
      loanRoutes(app, ctx);
      moduleStaffRoutes(app, ctx, {
        module: 'payroll',
        roleField: 'payroll_role',
        presets: PAYROLL_PRESETS,
      });
    },
  },
};
