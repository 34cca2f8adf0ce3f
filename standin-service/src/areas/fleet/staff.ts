import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from '../../core/context.ts';
import { moduleStaffRoutes } from '../moduleStaff.ts';
import { FLEET_PRESETS } from './records.ts';

// Who may do what in the fleet: managed by those holding "fleet.settings.manage".

export function staffRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  moduleStaffRoutes(app, ctx, {
    module: 'fleet',
    roleField: 'fleet_role',
    presets: FLEET_PRESETS,
    manage: 'fleet.settings.manage',
  });
}
