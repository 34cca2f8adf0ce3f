import type { Area } from '../../core/context.ts';
import { moduleStaffRoutes } from '../moduleStaff.ts';
import { attendanceRoutes } from './attendance.ts';
import { employeeRoutes } from './employees.ts';
import { leaveRoutes } from './leave.ts';
import { HR_PRESETS } from './records.ts';

// HR of each organisation: the employee register (kept in step with the members), departments,
// attendance by clock-in and clock-out, leave types and leave requests with their entitlement,
// and who may do what in the module.

export { seedDemoHr } from './demo.ts';

export const hrArea: Area = {
  name: 'hr',
  routes: {
    api(app, ctx) {
      employeeRoutes(app, ctx);
      attendanceRoutes(app, ctx);
      leaveRoutes(app, ctx);
      moduleStaffRoutes(app, ctx, { module: 'hr', roleField: 'hr_role', presets: HR_PRESETS });
    },
  },
};
