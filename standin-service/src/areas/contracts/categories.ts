import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  BASE,
  READ,
  SETTINGS,
  STATUSES,
  TRANSITIONS,
  categories,
  contracts,
  workflows,
  type CategoryRecord,
  type GateConfig,
  type IdParams,
  type OrgParams,
} from './records.ts';

// Contract categories and, per category, the approval gates that guard its status transitions.

const COLOR = /^#[0-9a-fA-F]{6}$/;

const CategoryBody = z.object({
  name: field.text(100),
  description: field.blankless(z.string().trim().max(1000, 'is too long')),
  color: z.string().trim().regex(COLOR, 'must be a colour such as #2563eb').default('#6b7280'),
});

const GatesBody = z.object({
  gates: z
    .array(
      z.object({
        from_status: field.oneOf(STATUSES),
        to_status: field.oneOf(STATUSES),
        role_name: field.text(100),
        is_required: z.boolean().default(true),
        gate_order: z.number().int().min(1).optional(),
      }),
      { error: 'must be a list of gates' },
    )
    .max(20, 'may hold at most 20 gates'),
});

function categoryOf(ctx: ServiceContext, orgId: string, id: string): CategoryRecord {
  const record = categories(ctx).get(id);
  if (!record || record.org_id !== orgId) throw notFound('Category not found');
  return record;
}

/** The gates configured for a category, in order. */
export function gatesOf(
  ctx: ServiceContext,
  orgId: string,
  categoryId: string | null,
): GateConfig[] {
  if (!categoryId) return [];
  return workflows(ctx).get(`${orgId}:${categoryId}`)?.gates ?? [];
}

export function createCategory(
  ctx: ServiceContext,
  orgId: string,
  input: z.infer<typeof CategoryBody>,
): CategoryRecord {
  return categories(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    name: input.name,
    description: input.description ?? null,
    color: input.color.toLowerCase(),
    created_at: ctx.clock.iso(),
  });
}

export function saveWorkflow(
  ctx: ServiceContext,
  orgId: string,
  categoryId: string,
  gates: z.infer<typeof GatesBody>['gates'],
): GateConfig[] {
  gates.forEach((gate, index) => {
    if (!TRANSITIONS[gate.from_status].includes(gate.to_status)) {
      throw badRequest(
        `Gate ${String(index + 1)}: a contract cannot go from ${gate.from_status} to ${gate.to_status}.`,
      );
    }
  });
  const saved: GateConfig[] = gates.map((gate, index) => ({
    from_status: gate.from_status,
    to_status: gate.to_status,
    role_name: gate.role_name,
    is_required: gate.is_required,
    gate_order: index + 1,
  }));
  workflows(ctx).put({
    id: `${orgId}:${categoryId}`,
    org_id: orgId,
    category_id: categoryId,
    gates: saved,
    updated_at: ctx.clock.iso(),
  });
  return saved;
}

export function categoryRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/categories`, READ, async (request) =>
    categories(ctx).where({ org_id: request.params.orgId }, { orderBy: ['name'] }),
  );

  app.post<OrgParams>(`${BASE}/categories`, SETTINGS, async (request, reply) => {
    const body = parseInput(CategoryBody, request.body);
    return reply.code(201).send(createCategory(ctx, currentMembership(request).org_id, body));
  });

  app.put<IdParams>(`${BASE}/categories/:id`, SETTINGS, async (request) => {
    const current = categoryOf(ctx, request.params.orgId, request.params.id);
    const body = parseInput(CategoryBody, request.body);
    return categories(ctx).update(current.id, {
      name: body.name,
      description: body.description ?? null,
      color: body.color.toLowerCase(),
    });
  });

  // Contracts of the category keep their data and simply lose the category.
  app.delete<IdParams>(`${BASE}/categories/:id`, SETTINGS, async (request, reply) => {
    const current = categoryOf(ctx, request.params.orgId, request.params.id);
    ctx.store.transaction(() => {
      for (const contract of contracts(ctx).where({ org_id: current.org_id })) {
        if (contract.category_id === current.id) {
          contracts(ctx).update(contract.id, { category_id: null });
        }
      }
      workflows(ctx).delete(`${current.org_id}:${current.id}`);
      categories(ctx).delete(current.id);
    });
    return reply.code(204).send();
  });

  app.get<OrgParams>(`${BASE}/workflow-configs`, READ, async (request) => ({
    configs: workflows(ctx)
      .where({ org_id: request.params.orgId })
      .map((record) => ({ category_id: record.category_id, gates: record.gates })),
  }));

  app.put<{ Params: { orgId: string; categoryId: string } }>(
    `${BASE}/workflow-configs/:categoryId`,
    SETTINGS,
    async (request) => {
      const { orgId, categoryId } = request.params;
      categoryOf(ctx, orgId, categoryId);
      const body = parseInput(GatesBody, request.body);
      return { category_id: categoryId, gates: saveWorkflow(ctx, orgId, categoryId, body.gates) };
    },
  );
}
