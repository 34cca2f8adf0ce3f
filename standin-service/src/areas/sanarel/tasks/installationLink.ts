import type { ServiceContext } from '../../../core/context.ts';
import { installationView, installations } from '../installations.ts';

// How tasks see the installations of the equipment service.

/** An installation linked to a task, as a task shows it; undefined once it is gone. */
export function installationSummary(ctx: ServiceContext, orgId: string, id: string) {
  const record = installations(ctx).get(id);
  if (!record || record.org_id !== orgId) return undefined;
  const view = installationView(ctx, record);
  return { id: record.id, facility_name: view.facility_name, machine_name: view.machine_name };
}
