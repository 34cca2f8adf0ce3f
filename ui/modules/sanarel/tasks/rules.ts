import type { OrgMember } from '../../../core/api/types';
import {
  TASK_STATUSES,
  type ApprovalStatus,
  type ApprovalStep,
  type KanbanBoard,
  type Task,
  type TaskStatus,
} from './types';

// The rules of the task screens, kept apart from the screens so they can be checked on their own.

/** The Approval column: the service's status, else one worked out from the steps ('' for none). */
export function approvalColumn(
  task: Pick<Task, 'approval_status' | 'approvals'>,
): ApprovalStatus | '' {
  if (task.approval_status) return task.approval_status;
  const steps = task.approvals ?? [];
  if (steps.length === 0) return '';
  if (steps.some((step) => step.status === 'REJECTED')) return 'REJECTED';
  if (steps.every((step) => step.status === 'APPROVED')) return 'APPROVED';
  return 'PENDING';
}

/** The decision button: the last pending step is approved, earlier ones are recommended. */
export function decisionLabel(steps: readonly Pick<ApprovalStep, 'status'>[]): string {
  const pending = steps.filter((step) => step.status === 'PENDING').length;
  return pending === 1 ? 'Approve' : 'Recommend for Approval';
}

/** The step waiting for a decision, unless the chain was rejected. */
export function currentStep<T extends Pick<ApprovalStep, 'status'>>(
  steps: readonly T[],
): T | undefined {
  if (steps.some((step) => step.status === 'REJECTED')) return undefined;
  return steps.find((step) => step.status === 'PENDING');
}

const sameRole = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

/** Whether the member sees a task on the board: pending tasks wait for their step's role. */
export function visibleOnBoard(
  task: Pick<Task, 'status' | 'current_step_role'>,
  myRoles: readonly string[],
): boolean {
  if (task.status !== 'PENDING' || !task.current_step_role) return true;
  const role = task.current_step_role;
  return myRoles.some((mine) => sameRole(mine, role));
}

/** The drop target of a column's own area (its empty part). */
export const columnDropId = (status: TaskStatus) => `column:${status}`;

/**
 * Where a dropped card goes in the column it was dropped on: the index of the card it was
 * dropped on, counted in the whole column (cards a search hides included), else the column's end.
 */
export function dropPosition(
  column: readonly Pick<Task, 'id'>[],
  overTaskId: string | null,
): number {
  if (overTaskId === null) return column.length;
  const index = column.findIndex((task) => task.id === overTaskId);
  return index === -1 ? column.length : index;
}

/** The board after a move, shown before the service answers; the moved card takes its new place. */
export function movedBoard(
  board: KanbanBoard,
  taskId: string,
  status: TaskStatus,
  position: number,
): KanbanBoard {
  const moving = TASK_STATUSES.flatMap((column) => board[column]).find(
    (task) => task.id === taskId,
  );
  if (!moving) return board;
  const next = {} as KanbanBoard;
  for (const column of TASK_STATUSES)
    next[column] = board[column].filter((task) => task.id !== taskId);
  const target = next[status];
  const at = Math.min(Math.max(position, 0), target.length);
  target.splice(at, 0, { ...moving, status });
  next[status] = target.map((task, index) => ({ ...task, position: index }));
  return next;
}

/** Cards matching a column's search: name or category. */
export function matchesCard(task: Pick<Task, 'name' | 'category_name'>, search: string): boolean {
  const text = search.trim().toLowerCase();
  if (text === '') return true;
  return (
    task.name.toLowerCase().includes(text) ||
    (task.category_name ?? '').toLowerCase().includes(text)
  );
}

/** Rows matching the list's search: name or description. */
export function matchesRow(task: Pick<Task, 'name' | 'description'>, search: string): boolean {
  const text = search.trim().toLowerCase();
  if (text === '') return true;
  return (
    task.name.toLowerCase().includes(text) || (task.description ?? '').toLowerCase().includes(text)
  );
}

/** A special form of the task's category, by code or (in any case) by name. */
export function taskKind(
  task: Pick<Task, 'category_name'> & { category_code?: string | null },
): 'INSTALLATION' | 'REPAIR' | null {
  for (const kind of ['INSTALLATION', 'REPAIR'] as const) {
    if (task.category_code?.toUpperCase() === kind) return kind;
    if ((task.category_name ?? '').trim().toUpperCase() === kind) return kind;
  }
  return null;
}

/** A member's name: display name, else user name, else the id's first 8 characters; "You" for oneself. */
export function userLabel(
  userId: string | null | undefined,
  me: string | null,
  members: readonly OrgMember[],
): string {
  if (!userId) return '';
  if (userId === me) return 'You';
  const member = members.find((entry) => entry.user_id === userId);
  return member?.display_name || member?.username || userId.slice(0, 8);
}

/** "a, b,, c " → ["a", "b", "c"]. */
export const splitIds = (text: string): string[] =>
  text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '');
