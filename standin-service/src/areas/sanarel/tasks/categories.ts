import type { FastifyInstance } from 'fastify';
import { currentMembership, inOrg } from '../../../core/access.ts';
import type { ServiceContext } from '../../../core/context.ts';
import { badRequest, conflict, parseInput } from '../../../core/errors.ts';
import { roles } from '../../organizations.ts';
import { ApprovalConfigBody, CategoryBody, RenameCategoryBody } from './inputs.ts';
import { approvalConfigView, categories, categoryView, requireCategory, tasks } from './records.ts';
import { BASE, tasksRead } from './routes.ts';

// Task categories and the approval workflow of each: its steps are organisation roles, in order.

type OrgParams = { orgId: string };
type CategoryParams = OrgParams & { categoryId: string };

const settingsWrite = inOrg('sanarel.settings.write');

/** The organisation's spelling of each role name; an unknown role is refused. */
function knownRoleName(ctx: ServiceContext, orgId: string, name: string): string {
  const role = roles(ctx).first({ org_id: orgId, name });
  if (!role) throw badRequest(`No role named "${name}" exists in this organization.`);
  return role.name;
}

export function categoryRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(`${BASE}/task-categories`, tasksRead, async (request) =>
    categories(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['name'] })
      .map(categoryView),
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/task-categories`,
    settingsWrite,
    async (request, reply) => {
      const body = parseInput(CategoryBody, request.body);
      const { org_id } = currentMembership(request);
      const created = categories(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        name: body.name,
        code: body.code ?? null,
        approval_enabled: false,
        approval_steps: [],
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(categoryView(created));
    },
  );

  app.put<{ Params: CategoryParams }>(
    `${BASE}/task-categories/:categoryId`,
    settingsWrite,
    async (request) => {
      const body = parseInput(RenameCategoryBody, request.body);
      const category = requireCategory(ctx, request.params.orgId, request.params.categoryId);
      return categoryView(categories(ctx).update(category.id, { name: body.name }));
    },
  );

  // A category in use stays: its tasks would lose their form and workflow.
  app.delete<{ Params: CategoryParams }>(
    `${BASE}/task-categories/:categoryId`,
    settingsWrite,
    async (request, reply) => {
      const category = requireCategory(ctx, request.params.orgId, request.params.categoryId);
      const used = tasks(ctx).count({ org_id: category.org_id, category_id: category.id });
      if (used > 0) {
        throw conflict(
          `The category "${category.name}" is used by ${String(used)} task${used === 1 ? '' : 's'} and cannot be deleted.`,
        );
      }
      categories(ctx).delete(category.id);
      return reply.code(204).send();
    },
  );

  app.get<{ Params: CategoryParams }>(
    `${BASE}/task-categories/:categoryId/approval-config`,
    tasksRead,
    async (request) =>
      approvalConfigView(requireCategory(ctx, request.params.orgId, request.params.categoryId)),
  );

  // Steps are kept in the order given (by `step_order` when every step has one), numbered 1, 2, 3 …
  // The workflow is copied onto tasks when they are created; existing tasks keep theirs.
  app.put<{ Params: CategoryParams }>(
    `${BASE}/task-categories/:categoryId/approval-config`,
    settingsWrite,
    async (request) => {
      const body = parseInput(ApprovalConfigBody, request.body);
      const category = requireCategory(ctx, request.params.orgId, request.params.categoryId);
      const ordered = body.steps.every((step) => step.step_order !== undefined)
        ? [...body.steps].sort((a, b) => (a.step_order ?? 0) - (b.step_order ?? 0))
        : body.steps;
      const steps = ordered.map((step, index) => ({
        role_name: knownRoleName(ctx, category.org_id, step.role_name),
        step_order: index + 1,
        is_required: step.is_required,
      }));
      return approvalConfigView(
        categories(ctx).update(category.id, {
          approval_enabled: body.is_enabled,
          approval_steps: steps,
        }),
      );
    },
  );
}
