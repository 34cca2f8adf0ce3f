import type { FastifyInstance } from 'fastify';
import { currentMembership, inOrg } from '../../../core/access.ts';
import type { ServiceContext } from '../../../core/context.ts';
import { parseInput } from '../../../core/errors.ts';
import {
  BulkDeleteBody,
  CommentBody,
  CreateTaskBody,
  DecisionBody,
  ListTasksQuery,
  ReorderBody,
  UpdateTaskBody,
} from './inputs.ts';
import {
  TASK_STATUSES,
  type TaskRecord,
  approvalView,
  commentView,
  requireTask,
  stepsOf,
  taskComments,
  tasks,
} from './records.ts';
import { badRequest } from '../../../core/errors.ts';
import {
  columnOf,
  copyWorkflow,
  createInstallationOnCompletion,
  decideStep,
  endOf,
  moveTask,
  requireCategory,
  requireInstallations,
  requireMember,
} from './service.ts';
import { taskView } from './views.ts';

// Tasks, the board, approvals and comments.

export const BASE = '/sanarel/orgs/:orgId';
type OrgParams = { orgId: string };
type TaskParams = OrgParams & { taskId: string };

/** Reading and working tasks needs the module's task permission; admins hold it anyway. */
export const tasksRead = inOrg('sanarel.tasks.read');

export function taskRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  // Newest first.
  app.get<{ Params: OrgParams }>(`${BASE}/tasks`, tasksRead, async (request) => {
    const query = parseInput(ListTasksQuery, request.query, 'query');
    const page = tasks(ctx).page(
      {
        org_id: request.params.orgId,
        ...(query.status ? { status: query.status } : {}),
        ...(query.category_id ? { category_id: query.category_id } : {}),
      },
      { page: query.page, perPage: query.per_page, orderBy: [['created_at', 'desc']] },
    );
    return {
      data: page.items.map((task) => taskView(ctx, task)),
      total: page.total,
      page: page.page,
      per_page: page.per_page,
    };
  });

  app.get<{ Params: OrgParams }>(`${BASE}/tasks/me`, tasksRead, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    return tasks(ctx)
      .where({ org_id, assignee_id: user_id }, { orderBy: [['created_at', 'desc']] })
      .map((task) => taskView(ctx, task));
  });

  app.get<{ Params: OrgParams }>(`${BASE}/tasks/kanban`, tasksRead, async (request) => {
    const board: Record<string, ReturnType<typeof taskView>[]> = {};
    for (const status of TASK_STATUSES) {
      board[status.toLowerCase()] = columnOf(ctx, request.params.orgId, status).map((task) =>
        taskView(ctx, task),
      );
    }
    return board;
  });

  app.post<{ Params: OrgParams }>(`${BASE}/tasks`, tasksRead, async (request, reply) => {
    const body = parseInput(CreateTaskBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const created = ctx.store.transaction(() => {
      const category = body.category_id ? requireCategory(ctx, org_id, body.category_id) : null;
      const now = ctx.clock.iso();
      const task = tasks(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        name: body.name,
        description: body.description?.trim() ? body.description.trim() : null,
        category_id: category?.id ?? null,
        status: 'PENDING',
        assignee_id: body.assignee_id ? requireMember(ctx, org_id, body.assignee_id) : null,
        author_id: user_id,
        facility_machine_ids: requireInstallations(ctx, org_id, body.facility_machine_ids ?? []),
        form_data: null,
        created_installation_id: null,
        position: endOf(ctx, org_id, 'PENDING'),
        created_at: now,
        updated_at: now,
      });
      if (category) copyWorkflow(ctx, task, category);
      return task;
    });
    return reply.code(201).send(taskView(ctx, created));
  });

  app.patch<{ Params: OrgParams }>(`${BASE}/tasks/reorder`, tasksRead, async (request) => {
    const body = parseInput(ReorderBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const moved = moveTask(ctx, org_id, body.task_id, body.status, body.position);
    return taskView(ctx, createInstallationOnCompletion(ctx, moved, user_id, false));
  });

  // Deleting cancels: the tasks stay, at the end of the cancelled column.
  app.post<{ Params: OrgParams }>(`${BASE}/tasks/bulk-delete`, tasksRead, async (request) => {
    const body = parseInput(BulkDeleteBody, request.body);
    const { org_id } = currentMembership(request);
    const ids = [...new Set(body.task_ids)];
    ctx.store.transaction(() => {
      for (const id of ids) requireTask(ctx, org_id, id);
      for (const id of ids) {
        const task = requireTask(ctx, org_id, id);
        if (task.status !== 'CANCELLED')
          moveTask(ctx, org_id, id, 'CANCELLED', endOf(ctx, org_id, 'CANCELLED'));
      }
    });
    return { cancelled: ids.length };
  });

  app.get<{ Params: TaskParams }>(`${BASE}/tasks/:taskId`, tasksRead, async (request) =>
    taskView(ctx, requireTask(ctx, request.params.orgId, request.params.taskId)),
  );

  app.put<{ Params: TaskParams }>(`${BASE}/tasks/:taskId`, tasksRead, async (request) => {
    const body = parseInput(UpdateTaskBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const before = requireTask(ctx, org_id, request.params.taskId);
    const updated = ctx.store.transaction(() => {
      let task: TaskRecord = requireTask(ctx, org_id, before.id);
      const patch: Partial<TaskRecord> = { updated_at: ctx.clock.iso() };
      if (body.name !== undefined) patch.name = body.name;
      if (body.description !== undefined)
        patch.description = body.description?.trim() ? body.description.trim() : null;
      if (body.assignee_id !== undefined)
        patch.assignee_id = body.assignee_id ? requireMember(ctx, org_id, body.assignee_id) : null;
      if (body.form_data !== undefined) {
        if (task.status === 'CANCELLED' || (task.created_installation_id && body.form_data))
          throw badRequest('The installation form of this task can no longer be changed.');
        patch.form_data = body.form_data;
      }
      if (body.facility_machine_ids !== undefined)
        patch.facility_machine_ids = requireInstallations(ctx, org_id, body.facility_machine_ids);
      task = tasks(ctx).update(task.id, patch);
      if (body.status !== undefined && body.status !== task.status)
        task = moveTask(ctx, org_id, task.id, body.status, endOf(ctx, org_id, body.status));
      return task;
    });
    if (body.status !== 'COMPLETED') return taskView(ctx, updated);
    // Completing a completed task again asks for the missing installation: its failure is answered.
    const again = before.status === 'COMPLETED';
    return taskView(ctx, createInstallationOnCompletion(ctx, updated, user_id, again));
  });

  app.get<{ Params: TaskParams }>(`${BASE}/tasks/:taskId/approvals`, tasksRead, async (request) => {
    const task = requireTask(ctx, request.params.orgId, request.params.taskId);
    return stepsOf(ctx, task.id).map(approvalView);
  });

  app.post<{ Params: TaskParams }>(
    `${BASE}/tasks/:taskId/approvals`,
    tasksRead,
    async (request) => {
      const body = parseInput(DecisionBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      decideStep(ctx, org_id, request.params.taskId, user_id, body);
      return taskView(ctx, requireTask(ctx, org_id, request.params.taskId));
    },
  );

  app.get<{ Params: TaskParams }>(`${BASE}/tasks/:taskId/comments`, tasksRead, async (request) => {
    const task = requireTask(ctx, request.params.orgId, request.params.taskId);
    return taskComments(ctx)
      .where({ task_id: task.id }, { orderBy: [['created_at', 'asc']] })
      .map(commentView);
  });

  // The comment is the editor's HTML, kept as given: the client cleans it before showing it.
  app.post<{ Params: TaskParams }>(
    `${BASE}/tasks/:taskId/comments`,
    tasksRead,
    async (request, reply) => {
      const body = parseInput(CommentBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const task = requireTask(ctx, org_id, request.params.taskId);
      if (
        body.comment
          .replace(/<[^>]*>/g, '')
          .replace(/&nbsp;/g, ' ')
          .trim() === ''
      )
        throw badRequest('The field "comment" must not be empty.');
      const created = taskComments(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        task_id: task.id,
        user_id,
        comment: body.comment,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(commentView(created));
    },
  );
}
