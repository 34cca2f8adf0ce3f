import type { ServiceContext } from '../../../core/context.ts';
import { installationSummary } from './installationLink.ts';
import {
  type TaskRecord,
  approvalView,
  categories,
  chainStatus,
  currentStep,
  stepsOf,
} from './records.ts';

/** A task as the service answers it: its category, linked installations and approval state. */
export function taskView(ctx: ServiceContext, task: TaskRecord) {
  const category = task.category_id ? categories(ctx).get(task.category_id) : undefined;
  const steps = stepsOf(ctx, task.id);
  return {
    id: task.id,
    name: task.name,
    description: task.description,
    category_id: task.category_id,
    category_name: category?.name ?? null,
    category_code: category?.code ?? null,
    status: task.status,
    assignee_id: task.assignee_id,
    author_id: task.author_id,
    facility_machines: task.facility_machine_ids.flatMap((id) => {
      const summary = installationSummary(ctx, task.org_id, id);
      return summary ? [summary] : [];
    }),
    form_data: task.form_data,
    approval_status: chainStatus(steps),
    approvals: steps.map(approvalView),
    current_step_role: currentStep(steps)?.role_name ?? null,
    position: task.position,
    created_at: task.created_at,
    updated_at: task.updated_at,
  };
}
