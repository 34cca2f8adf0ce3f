import { asList, asPage, client, pathOf, query, required } from '../api/common';
import type { Paged } from '../types';
import {
  TASK_STATUSES,
  type ApprovalConfig,
  type ApprovalStep,
  type KanbanBoard,
  type NewTask,
  type Task,
  type TaskCategory,
  type TaskChanges,
  type TaskComment,
  type TaskStatus,
} from './types';

// The task, board, approval, comment and task-category calls of the equipment service.

export interface TaskFilters {
  status?: TaskStatus;
  category_id?: string;
  page?: number;
  per_page?: number;
}

export const listTasks = async (orgId: string, filters: TaskFilters = {}): Promise<Paged<Task>> =>
  asPage<Task>(await client.get(orgId, `/tasks${query({ ...filters })}`));

export const listMyTasks = async (orgId: string): Promise<Task[]> =>
  asList<Task>(await client.get(orgId, '/tasks/me'));

export const getTask = (orgId: string, id: string) =>
  required(client.get<Task>(orgId, pathOf`/tasks/${id}`));

export const createTask = (orgId: string, task: NewTask) =>
  required(client.post<Task>(orgId, '/tasks', task));

export const updateTask = (orgId: string, id: string, changes: TaskChanges) =>
  required(client.put<Task>(orgId, pathOf`/tasks/${id}`, changes));

/** The board's four columns; a column the service leaves out is empty. */
export async function getKanban(orgId: string): Promise<KanbanBoard> {
  const answer: Record<string, unknown> =
    (await client.get<Record<string, unknown>>(orgId, '/tasks/kanban')) ?? {};
  const board = {} as KanbanBoard;
  for (const status of TASK_STATUSES) board[status] = asList<Task>(answer[status.toLowerCase()]);
  return board;
}

export const reorderTask = (orgId: string, taskId: string, status: TaskStatus, position: number) =>
  client.patch(orgId, '/tasks/reorder', { task_id: taskId, status, position });

export const deleteTasks = (orgId: string, taskIds: string[]) =>
  client.post(orgId, '/tasks/bulk-delete', { task_ids: taskIds });

export const listComments = async (orgId: string, taskId: string): Promise<TaskComment[]> =>
  asList<TaskComment>(await client.get(orgId, pathOf`/tasks/${taskId}/comments`));

export const addComment = (orgId: string, taskId: string, comment: string) =>
  client.post(orgId, pathOf`/tasks/${taskId}/comments`, { comment });

export const listApprovals = async (orgId: string, taskId: string): Promise<ApprovalStep[]> =>
  asList<ApprovalStep>(await client.get(orgId, pathOf`/tasks/${taskId}/approvals`));

/** A decision on the step the member saw pending (`step_id`), so a repeat cannot decide the next. */
export const decideApproval = (
  orgId: string,
  taskId: string,
  decision: { status: 'APPROVED' | 'REJECTED'; comments?: string; step_id: string },
) => client.post(orgId, pathOf`/tasks/${taskId}/approvals`, decision);

export const listTaskCategories = async (orgId: string): Promise<TaskCategory[]> =>
  asList<TaskCategory>(await client.get(orgId, '/task-categories'));

export const createTaskCategory = (orgId: string, name: string, code?: string) =>
  client.post(orgId, '/task-categories', { name, ...(code ? { code } : {}) });

export const renameTaskCategory = (orgId: string, id: string, name: string) =>
  client.put(orgId, pathOf`/task-categories/${id}`, { name });

export const deleteTaskCategory = (orgId: string, id: string) =>
  client.delete(orgId, pathOf`/task-categories/${id}`);

export async function getApprovalConfig(
  orgId: string,
  categoryId: string,
): Promise<ApprovalConfig> {
  const answer = (await client.get<Partial<ApprovalConfig>>(
    orgId,
    pathOf`/task-categories/${categoryId}/approval-config`,
  )) ?? { is_enabled: false, steps: [] };
  return {
    is_enabled: answer.is_enabled === true,
    steps: [...(answer.steps ?? [])].sort((a, b) => a.step_order - b.step_order),
  };
}

export const saveApprovalConfig = (orgId: string, categoryId: string, config: ApprovalConfig) =>
  client.put(orgId, pathOf`/task-categories/${categoryId}/approval-config`, config);
