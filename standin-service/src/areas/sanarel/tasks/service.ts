import type { ServiceContext } from '../../../core/context.ts';
import { badRequest, conflict, forbidden } from '../../../core/errors.ts';
import { membershipOf } from '../../organizations.ts';
import { createInstallation, installations } from '../installations.ts';
import {
  type ApprovalRecord,
  type CategoryRecord,
  type TaskRecord,
  type TaskStatus,
  approvals,
  categories,
  chainStatus,
  currentStep,
  holdsRole,
  requireCategory,
  requireTask,
  stepsOf,
  tasks,
} from './records.ts';

// The rules of tasks: who may be assigned, where a task sits on the board, how the approval chain
// advances, and the installation an installation task creates when it is completed.

/** A category's special form: by its code, else by its name (in any case). */
export function categoryKind(
  category: Pick<CategoryRecord, 'code' | 'name'> | undefined,
): 'INSTALLATION' | 'REPAIR' | null {
  if (!category) return null;
  for (const kind of ['INSTALLATION', 'REPAIR'] as const) {
    if (category.code?.toUpperCase() === kind || category.name.trim().toUpperCase() === kind)
      return kind;
  }
  return null;
}

export function requireInstallations(ctx: ServiceContext, orgId: string, ids: string[]): string[] {
  const unique = [...new Set(ids)];
  for (const id of unique) {
    const found = installations(ctx).get(id);
    if (!found || found.org_id !== orgId)
      throw badRequest(`No installation of this organization has the id "${id}".`);
  }
  return unique;
}

export function requireMember(ctx: ServiceContext, orgId: string, userId: string): string {
  if (!membershipOf(ctx, orgId, userId))
    throw badRequest('The assignee must be a member of this organization.');
  return userId;
}

/** The tasks of a board column, in board order. */
export const columnOf = (ctx: ServiceContext, orgId: string, status: TaskStatus): TaskRecord[] =>
  tasks(ctx).where({ org_id: orgId, status }, { orderBy: ['position', 'created_at'] });

/** The position after the last task of a column. */
export const endOf = (ctx: ServiceContext, orgId: string, status: TaskStatus): number =>
  columnOf(ctx, orgId, status).length;

/** Numbers a column 0, 1, 2 … in the given order. */
function renumber(ctx: ServiceContext, column: TaskRecord[], now: string): void {
  column.forEach((task, index) => {
    if (task.position !== index) tasks(ctx).update(task.id, { position: index, updated_at: now });
  });
}

/**
 * Moves a task to `position` of the `status` column (clamped to 0 … the column's length), closing
 * the gap it leaves and numbering both columns densely, all in one transaction.
 */
export function moveTask(
  ctx: ServiceContext,
  orgId: string,
  taskId: string,
  status: TaskStatus,
  position: number,
): TaskRecord {
  return ctx.store.transaction(() => {
    const task = requireTask(ctx, orgId, taskId);
    const now = ctx.clock.iso();
    const target = columnOf(ctx, orgId, status).filter((other) => other.id !== task.id);
    const at = Math.min(Math.max(position, 0), target.length);
    if (task.status !== status) {
      const left = columnOf(ctx, orgId, task.status).filter((other) => other.id !== task.id);
      renumber(ctx, left, now);
    }
    tasks(ctx).update(task.id, { status, position: at, updated_at: now });
    target.splice(at, 0, { ...task, status, position: at });
    renumber(ctx, target, now);
    return requireTask(ctx, orgId, task.id);
  });
}

/** Copies a category's enabled workflow onto a new task as pending steps. */
export function copyWorkflow(ctx: ServiceContext, task: TaskRecord, category: CategoryRecord) {
  if (!category.approval_enabled) return;
  for (const step of category.approval_steps) {
    approvals(ctx).insert({
      id: ctx.store.newId(),
      org_id: task.org_id,
      task_id: task.id,
      role_name: step.role_name,
      step_order: step.step_order,
      is_required: step.is_required,
      status: 'PENDING',
      approver_id: null,
      comments: null,
      decided_at: null,
    });
  }
}

/**
 * Decides the chain's current step. Only a member holding the step's role decides it; one member
 * decides at most one step of a task; a decision naming a step that is no longer the current one
 * (a second click, another window) is refused, so two decisions at once never advance two steps.
 */
export function decideStep(
  ctx: ServiceContext,
  orgId: string,
  taskId: string,
  userId: string,
  decision: { status: 'APPROVED' | 'REJECTED'; comments?: string | null; step_id?: string | null },
): ApprovalRecord {
  return ctx.store.transaction(() => {
    const task = requireTask(ctx, orgId, taskId);
    const steps = stepsOf(ctx, task.id);
    if (steps.length === 0) throw conflict('This task has no approval steps.');
    const state = chainStatus(steps);
    if (state === 'REJECTED') throw conflict('The approval chain of this task was rejected.');
    const step = currentStep(steps);
    if (state === 'APPROVED' || !step) throw conflict('Every approval step is already approved.');
    if (decision.step_id && decision.step_id !== step.id) {
      throw conflict('This approval step has already been decided. Reload to see the chain.');
    }
    if (!holdsRole(ctx, orgId, userId, step.role_name)) {
      throw forbidden(`Only a member with the role "${step.role_name}" can decide this step.`);
    }
    if (steps.some((other) => other.approver_id === userId)) {
      throw conflict(
        'You have already decided a step of this task; another member must decide the next.',
      );
    }
    const decided = approvals(ctx).update(step.id, {
      status: decision.status,
      approver_id: userId,
      comments: decision.comments?.trim() ? decision.comments.trim() : null,
      decided_at: ctx.clock.iso(),
    });
    tasks(ctx).update(task.id, { updated_at: ctx.clock.iso() });
    return decided;
  });
}

/**
 * An installation task completed with its form creates the installation once and links it;
 * completing it again (the "Create Installation Record" button) only creates it when it is missing.
 * The installation is written in its own transaction: when its form is incomplete, the task stays
 * completed without it; `strict` (a repeated completion) answers why instead.
 */
export function createInstallationOnCompletion(
  ctx: ServiceContext,
  task: TaskRecord,
  userId: string,
  strict: boolean,
): TaskRecord {
  if (task.status !== 'COMPLETED' || !task.form_data) return task;
  if (task.created_installation_id && installations(ctx).get(task.created_installation_id))
    return task;
  const category = task.category_id ? categories(ctx).get(task.category_id) : undefined;
  if (categoryKind(category) !== 'INSTALLATION') return task;
  const formData = task.form_data;
  try {
    return ctx.store.transaction(() => {
      const created = createInstallation(ctx, task.org_id, formData, userId);
      return tasks(ctx).update(task.id, {
        created_installation_id: created.id,
        facility_machine_ids: [...new Set([...task.facility_machine_ids, created.id])],
        updated_at: ctx.clock.iso(),
      });
    });
  } catch (error) {
    if (strict) throw error;
    return task;
  }
}

export { requireCategory };
