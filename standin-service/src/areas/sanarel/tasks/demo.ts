import type { ServiceContext } from '../../../core/context.ts';
import { createRole, members, roles } from '../../organizations.ts';
import { installations } from '../installations.ts';
import {
  type ApprovalStatus,
  type TaskStatus,
  approvals,
  categories,
  stepsOf,
  tasks,
} from './records.ts';
import { copyWorkflow } from './service.ts';

// The demo's service tasks: an installation category approved by an engineer and then a manager,
// a repair category, a plain one, and ten tasks spread over the board.

interface People {
  amina: string;
  baraka: string;
  neema: string;
}

/** A role of the organisation by name, made with the task permission when it is missing. */
function ensureRole(ctx: ServiceContext, orgId: string, name: string, description: string) {
  return (
    roles(ctx).first({ org_id: orgId, name }) ??
    createRole(ctx, orgId, { name, description, permission_ids: ['sanarel.tasks.read'] })
  );
}

function giveRole(ctx: ServiceContext, orgId: string, userId: string, roleId: string): void {
  const member = members(ctx).get(`${orgId}:${userId}`);
  if (member && !member.role_ids.includes(roleId))
    members(ctx).update(member.id, { role_ids: [...member.role_ids, roleId] });
}

export function seedDemoSanarelTasks(ctx: ServiceContext, orgId: string, people: People): void {
  ctx.store.transaction(() => {
    const engineer = ensureRole(ctx, orgId, 'Engineer', 'Installs and repairs equipment');
    const manager = ensureRole(ctx, orgId, 'Manager', 'Approves service work');
    giveRole(ctx, orgId, people.baraka, engineer.id);
    giveRole(ctx, orgId, people.neema, manager.id);

    const now = ctx.clock.iso();
    const category = (name: string, code: string | null, steps: string[]) =>
      categories(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        code,
        approval_enabled: steps.length > 0,
        approval_steps: steps.map((role_name, index) => ({
          role_name,
          step_order: index + 1,
          is_required: true,
        })),
        created_at: now,
      });
    const installation = category('Installation', 'INSTALLATION', ['Engineer', 'Manager']);
    const repair = category('Repair', 'REPAIR', []);
    const maintenance = category('Preventive Maintenance', null, []);
    const linked = installations(ctx)
      .where({ org_id: orgId })
      .slice(0, 3)
      .map((record) => record.id);

    const positions: Record<TaskStatus, number> = {
      PENDING: 0,
      IN_PROGRESS: 0,
      COMPLETED: 0,
      CANCELLED: 0,
    };
    const add = (
      name: string,
      description: string,
      categoryId: string,
      status: TaskStatus,
      assignee: string | null,
      decisions: [ApprovalStatus, string][] = [],
      machines: string[] = [],
    ) => {
      const task = tasks(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        description,
        category_id: categoryId,
        status,
        assignee_id: assignee,
        author_id: people.amina,
        facility_machine_ids: machines,
        form_data: null,
        created_installation_id: null,
        position: positions[status]++,
        created_at: now,
        updated_at: now,
      });
      const record = categories(ctx).get(categoryId);
      if (record) copyWorkflow(ctx, task, record);
      stepsOf(ctx, task.id).forEach((step, index) => {
        const decision = decisions[index];
        if (!decision) return;
        approvals(ctx).update(step.id, {
          status: decision[0],
          approver_id: decision[1],
          decided_at: now,
        });
      });
    };

    add(
      'Install X-ray unit at Mwananyamala',
      'New digital X-ray for the radiology wing.',
      installation.id,
      'PENDING',
      people.baraka,
    );
    add(
      'Install ultrasound at Temeke',
      'Portable ultrasound for the maternity ward.',
      installation.id,
      'PENDING',
      people.baraka,
      [['APPROVED', people.baraka]],
    );
    add(
      'Calibrate patient monitors',
      'Quarterly calibration of the ICU monitors.',
      maintenance.id,
      'PENDING',
      null,
    );
    add(
      'Repair infusion pump',
      'Occlusion alarm sounds without cause.',
      repair.id,
      'PENDING',
      people.baraka,
      [],
      linked.slice(0, 1),
    );
    add(
      'Install autoclave at Amana',
      'Steam steriliser for the theatre.',
      installation.id,
      'IN_PROGRESS',
      people.baraka,
      [
        ['APPROVED', people.baraka],
        ['APPROVED', people.neema],
      ],
    );
    add(
      'Replace ventilator filters',
      'Filters due on both ventilators.',
      maintenance.id,
      'IN_PROGRESS',
      people.neema,
    );
    add(
      'Repair CT gantry fan',
      'Fan noise reported by the radiographer.',
      repair.id,
      'IN_PROGRESS',
      people.baraka,
      [],
      linked.slice(1, 2),
    );
    add(
      'Service dental chairs',
      'Annual service of the dental unit.',
      maintenance.id,
      'COMPLETED',
      people.baraka,
    );
    add(
      'Repair ECG leads',
      'Lead II gives no trace.',
      repair.id,
      'COMPLETED',
      people.baraka,
      [],
      linked.slice(2, 3),
    );
    add(
      'Install lab analyser',
      'Postponed by the facility.',
      installation.id,
      'CANCELLED',
      people.baraka,
      [['REJECTED', people.baraka]],
    );
  });
}
