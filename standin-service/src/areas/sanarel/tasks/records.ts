import type { ServiceContext } from '../../../core/context.ts';
import { notFound } from '../../../core/errors.ts';
import { members, roles } from '../../organizations.ts';

// The stored shapes of the equipment service's tasks: tasks with their board position, task
// categories with their approval workflow, the approval steps copied onto each task, and comments.

export const TASK_STATUSES = ['PENDING', 'IN_PROGRESS', 'COMPLETED', 'CANCELLED'] as const;
export type TaskStatus = (typeof TASK_STATUSES)[number];
export const APPROVAL_STATUSES = ['PENDING', 'APPROVED', 'REJECTED'] as const;
export type ApprovalStatus = (typeof APPROVAL_STATUSES)[number];

export interface ApprovalStepConfig {
  role_name: string;
  step_order: number;
  is_required: boolean;
}

export interface CategoryRecord {
  id: string;
  org_id: string;
  name: string;
  code: string | null;
  approval_enabled: boolean;
  approval_steps: ApprovalStepConfig[];
  created_at: string;
}

export interface TaskRecord {
  id: string;
  org_id: string;
  name: string;
  description: string | null;
  category_id: string | null;
  status: TaskStatus;
  assignee_id: string | null;
  author_id: string;
  facility_machine_ids: string[];
  /** The installation form values kept with an installation task. */
  form_data: Record<string, unknown> | null;
  /** The installation created when the task was completed with its form. */
  created_installation_id: string | null;
  position: number;
  created_at: string;
  updated_at: string;
}

export interface ApprovalRecord {
  id: string;
  org_id: string;
  task_id: string;
  role_name: string;
  step_order: number;
  is_required: boolean;
  status: ApprovalStatus;
  approver_id: string | null;
  comments: string | null;
  decided_at: string | null;
}

export interface CommentRecord {
  id: string;
  org_id: string;
  task_id: string;
  user_id: string;
  comment: string;
  created_at: string;
}

export const categories = (ctx: ServiceContext) =>
  ctx.store.collection<CategoryRecord>('sanarel_task_categories', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
    unique: [
      { fields: ['org_id', 'name'], message: 'A task category with this name already exists.' },
    ],
  });

export const tasks = (ctx: ServiceContext) =>
  ctx.store.collection<TaskRecord>('sanarel_tasks', {
    indexes: [
      ['org_id', 'created_at'],
      ['org_id', 'status', 'position'],
      ['org_id', 'assignee_id'],
    ],
  });

export const approvals = (ctx: ServiceContext) =>
  ctx.store.collection<ApprovalRecord>('sanarel_task_approvals', {
    indexes: [['task_id', 'step_order']],
  });

export const taskComments = (ctx: ServiceContext) =>
  ctx.store.collection<CommentRecord>('sanarel_task_comments', {
    indexes: [['task_id', 'created_at']],
  });

export function requireTask(ctx: ServiceContext, orgId: string, id: string): TaskRecord {
  const found = tasks(ctx).get(id);
  if (!found || found.org_id !== orgId) throw notFound('No task of this organization has this id.');
  return found;
}

export function requireCategory(ctx: ServiceContext, orgId: string, id: string): CategoryRecord {
  const found = categories(ctx).get(id);
  if (!found || found.org_id !== orgId)
    throw notFound('No task category of this organization has this id.');
  return found;
}

/** The steps of a task, first step first. */
export const stepsOf = (ctx: ServiceContext, taskId: string): ApprovalRecord[] =>
  approvals(ctx).where({ task_id: taskId }, { orderBy: ['step_order'] });

/** The chain's state: none without steps, rejected once any step is, approved once all are. */
export function chainStatus(steps: ApprovalRecord[]): ApprovalStatus | null {
  if (steps.length === 0) return null;
  if (steps.some((step) => step.status === 'REJECTED')) return 'REJECTED';
  if (steps.every((step) => step.status === 'APPROVED')) return 'APPROVED';
  return 'PENDING';
}

/** The step waiting for a decision: the first pending one, unless the chain was rejected. */
export function currentStep(steps: ApprovalRecord[]): ApprovalRecord | undefined {
  if (chainStatus(steps) !== 'PENDING') return undefined;
  return steps.find((step) => step.status === 'PENDING');
}

/** Whether the member holds an organisation role of this name (compared without case). */
export function holdsRole(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  roleName: string,
): boolean {
  const member = members(ctx).get(`${orgId}:${userId}`);
  if (!member) return false;
  const wanted = roleName.trim().toLowerCase();
  return member.role_ids.some((roleId) => {
    const role = roles(ctx).get(roleId);
    return role !== undefined && role.org_id === orgId && role.name.toLowerCase() === wanted;
  });
}

export function categoryView(record: CategoryRecord) {
  return { id: record.id, name: record.name, code: record.code, created_at: record.created_at };
}

export function approvalConfigView(record: CategoryRecord) {
  return {
    category_id: record.id,
    is_enabled: record.approval_enabled,
    steps: record.approval_steps,
  };
}

export function approvalView(record: ApprovalRecord) {
  const { org_id: _org, task_id: _task, ...view } = record;
  return view;
}

export function commentView(record: CommentRecord) {
  return {
    id: record.id,
    user_id: record.user_id,
    comment: record.comment,
    created_at: record.created_at,
  };
}
