import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { priority, tagList, unlessBlank } from './inputs.ts';
import {
  AGENT_ROLES,
  agentView,
  agents,
  categories,
  categoryView,
  policies,
  policyView,
  tickets,
  type CategoryRecord,
  type PolicyRecord,
} from './records.ts';

// The organisation's helpdesk settings: its agents (IT personnel), ticket categories, and the
// service-level policies per priority, which a category may follow instead.

const BASE = '/helpdesk/orgs/:orgId';
const MANAGE = inOrg('helpdesk.settings.manage');
type OrgParams = { orgId: string };
type AgentParams = OrgParams & { agentId: string };
type CategoryParams = OrgParams & { categoryId: string };
type PolicyParams = OrgParams & { policyId: string };

const YEAR_MINUTES = 525_600;
const minutes = () =>
  z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .min(1, 'must be at least 1')
    .max(YEAR_MINUTES, `must be at most ${YEAR_MINUTES}`);

const SearchQuery = z.object({ q: unlessBlank(field.optionalText(200)) });
const AgentFields = z.object({
  role: field.oneOf(AGENT_ROLES),
  is_active: z.boolean({ error: 'must be true or false' }),
  max_tickets: z
    .number({ error: 'must be a number' })
    .int('must be a whole number')
    .min(1, 'must be at least 1')
    .max(1000, 'must be at most 1000'),
  specialties: tagList(),
});
const NewAgent = AgentFields.partial().extend({ user_id: field.id() });
const CategoryFields = z.object({
  name: field.text(100),
  description: field.optionalText(1000).default(''),
});
const CategoryChange = z.object({
  name: field.text(100).optional(),
  description: field.optionalText(1000),
});
const PolicyFields = z.object({
  name: field.text(100),
  priority: priority(),
  response_minutes: minutes(),
  resolution_minutes: minutes(),
  is_default: z.boolean({ error: 'must be true or false' }).optional(),
});
const LinkBody = z.object({ sla_policy_id: field.id() });

const matches = (q: string | undefined, ...texts: string[]) =>
  !q || texts.some((text) => text.toLowerCase().includes(q.toLowerCase()));

function requireChange(body: Record<string, unknown>, names: string): void {
  if (Object.values(body).every((value) => value === undefined)) {
    throw badRequest(`Give at least one of ${names}.`);
  }
}

function agentOf(ctx: ServiceContext, orgId: string, agentId: string) {
  const agent = agents(ctx).get(agentId);
  if (!agent || agent.org_id !== orgId)
    throw notFound('No agent of this organization has this id.');
  return agent;
}

function categoryOf(ctx: ServiceContext, orgId: string, categoryId: string): CategoryRecord {
  const category = categories(ctx).get(categoryId);
  if (!category || category.org_id !== orgId) {
    throw notFound('No category of this organization has this id.');
  }
  return category;
}

function policyOf(ctx: ServiceContext, orgId: string, policyId: string): PolicyRecord {
  const policy = policies(ctx).get(policyId);
  if (!policy || policy.org_id !== orgId) {
    throw notFound('No service-level policy of this organization has this id.');
  }
  return policy;
}

function linkView(ctx: ServiceContext, category: CategoryRecord) {
  const policy = category.sla_policy_id ? policies(ctx).get(category.sla_policy_id) : undefined;
  if (!policy) return null;
  return {
    category_id: category.id,
    category_name: category.name,
    sla_policy_id: policy.id,
    sla_policy_name: policy.name,
    response_minutes: policy.response_minutes,
    resolution_minutes: policy.resolution_minutes,
  };
}

/** One default per priority: the chosen one, else the oldest left. */
function settleDefault(ctx: ServiceContext, orgId: string, priorityName: string, chosen?: string) {
  const same = policies(ctx).where(
    { org_id: orgId, priority: priorityName as PolicyRecord['priority'] },
    { orderBy: [['created_at', 'asc']] },
  );
  const keep = chosen ?? same.find((entry) => entry.is_default)?.id ?? same[0]?.id;
  for (const entry of same) {
    if (entry.is_default !== (entry.id === keep)) {
      policies(ctx).update(entry.id, { is_default: entry.id === keep });
    }
  }
}

export function settingsRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const orgAgents = (orgId: string) =>
    agents(ctx).where({ org_id: orgId }, { orderBy: [['created_at', 'asc']] });

  app.get<{ Params: OrgParams }>(`${BASE}/agents`, inOrg('member'), async (request) =>
    orgAgents(currentMembership(request).org_id).map((agent) => agentView(ctx, agent)),
  );

  app.get<{ Params: OrgParams }>(`${BASE}/agents/active`, inOrg('member'), async (request) => {
    const { q } = parseInput(SearchQuery, request.query, 'query');
    return orgAgents(currentMembership(request).org_id)
      .filter((agent) => agent.is_active)
      .map((agent) => agentView(ctx, agent))
      .filter((agent) => matches(q, agent.username, agent.display_name));
  });

  app.post<{ Params: OrgParams }>(`${BASE}/agents`, MANAGE, async (request, reply) => {
    const body = parseInput(NewAgent, request.body);
    const { org_id } = currentMembership(request);
    if (
      !ctx.access.allows(org_id, body.user_id, 'member') ||
      !userRecords(ctx.store).get(body.user_id)
    ) {
      throw badRequest('The field "user_id" must name a member of this organization.');
    }
    const agent = agents(ctx).insert({
      id: ctx.store.newId(),
      org_id,
      user_id: body.user_id,
      role: body.role ?? 'agent',
      is_active: body.is_active ?? true,
      max_tickets: body.max_tickets ?? 10,
      specialties: body.specialties ?? [],
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(agentView(ctx, agent));
  });

  app.put<{ Params: AgentParams }>(`${BASE}/agents/:agentId`, MANAGE, async (request) => {
    const body = parseInput(AgentFields.partial(), request.body);
    requireChange(body, '"role", "is_active", "max_tickets" or "specialties"');
    const agent = agentOf(ctx, currentMembership(request).org_id, request.params.agentId);
    const patch = Object.fromEntries(
      Object.entries(body).filter(([, value]) => value !== undefined),
    );
    return agentView(ctx, agents(ctx).update(agent.id, patch));
  });

  app.delete<{ Params: AgentParams }>(`${BASE}/agents/:agentId`, MANAGE, async (request, reply) => {
    const agent = agentOf(ctx, currentMembership(request).org_id, request.params.agentId);
    agents(ctx).delete(agent.id);
    return reply.code(204).send();
  });

  app.get<{ Params: OrgParams }>(`${BASE}/categories`, inOrg('member'), async (request) => {
    const { q } = parseInput(SearchQuery, request.query, 'query');
    return categories(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .filter((category) => matches(q, category.name, category.description))
      .map(categoryView);
  });

  app.post<{ Params: OrgParams }>(`${BASE}/categories`, MANAGE, async (request, reply) => {
    const body = parseInput(CategoryFields, request.body);
    const category = categories(ctx).insert({
      id: ctx.store.newId(),
      org_id: currentMembership(request).org_id,
      name: body.name,
      description: body.description,
      sla_policy_id: null,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(categoryView(category));
  });

  app.put<{ Params: CategoryParams }>(
    `${BASE}/categories/:categoryId/extended`,
    MANAGE,
    async (request) => {
      const body = parseInput(CategoryChange, request.body);
      requireChange(body, '"name" or "description"');
      const category = categoryOf(
        ctx,
        currentMembership(request).org_id,
        request.params.categoryId,
      );
      const patch = Object.fromEntries(
        Object.entries(body).filter(([, value]) => value !== undefined),
      );
      return categoryView(categories(ctx).update(category.id, patch));
    },
  );

  // Tickets of a deleted category keep their deadlines and lose the category.
  app.delete<{ Params: CategoryParams }>(
    `${BASE}/categories/:categoryId`,
    MANAGE,
    async (request, reply) => {
      const { org_id } = currentMembership(request);
      const category = categoryOf(ctx, org_id, request.params.categoryId);
      ctx.store.transaction(() => {
        for (const ticket of tickets(ctx).where({ org_id, category_id: category.id })) {
          tickets(ctx).update(ticket.id, { category_id: null });
        }
        categories(ctx).delete(category.id);
      });
      return reply.code(204).send();
    },
  );

  app.put<{ Params: CategoryParams }>(
    `${BASE}/categories/:categoryId/sla`,
    MANAGE,
    async (request) => {
      const body = parseInput(LinkBody, request.body);
      const { org_id } = currentMembership(request);
      const category = categoryOf(ctx, org_id, request.params.categoryId);
      const policy = policies(ctx).get(body.sla_policy_id);
      if (!policy || policy.org_id !== org_id) {
        throw badRequest(
          'The field "sla_policy_id" names no service-level policy of this organization.',
        );
      }
      return linkView(ctx, categories(ctx).update(category.id, { sla_policy_id: policy.id }));
    },
  );

  app.delete<{ Params: CategoryParams }>(
    `${BASE}/categories/:categoryId/sla`,
    MANAGE,
    async (request, reply) => {
      const category = categoryOf(
        ctx,
        currentMembership(request).org_id,
        request.params.categoryId,
      );
      categories(ctx).update(category.id, { sla_policy_id: null });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: OrgParams }>(`${BASE}/category-slas`, inOrg('member'), async (request) =>
    categories(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .map((category) => linkView(ctx, category))
      .filter((link) => link !== null),
  );

  app.get<{ Params: OrgParams }>(`${BASE}/sla-policies`, inOrg('member'), async (request) =>
    policies(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: [['created_at', 'asc']] })
      .map(policyView),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/sla-policies`, MANAGE, async (request, reply) => {
    const body = parseInput(PolicyFields, request.body);
    if (body.resolution_minutes < body.response_minutes) {
      throw badRequest('The field "resolution_minutes" must not be less than "response_minutes".');
    }
    const org_id = currentMembership(request).org_id;
    const policy = ctx.store.transaction(() => {
      const created = policies(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        name: body.name,
        priority: body.priority,
        response_minutes: body.response_minutes,
        resolution_minutes: body.resolution_minutes,
        is_default: false,
        created_at: ctx.clock.iso(),
      });
      settleDefault(ctx, org_id, created.priority, body.is_default ? created.id : undefined);
      return policies(ctx).get(created.id) ?? created;
    });
    return reply.code(201).send(policyView(policy));
  });

  app.put<{ Params: PolicyParams }>(`${BASE}/sla-policies/:policyId`, MANAGE, async (request) => {
    const body = parseInput(PolicyFields.partial(), request.body);
    requireChange(body, 'the policy fields');
    const org_id = currentMembership(request).org_id;
    const policy = policyOf(ctx, org_id, request.params.policyId);
    const next = {
      ...policy,
      ...Object.fromEntries(Object.entries(body).filter(([, v]) => v !== undefined)),
    };
    if (next.resolution_minutes < next.response_minutes) {
      throw badRequest('The field "resolution_minutes" must not be less than "response_minutes".');
    }
    return ctx.store.transaction(() => {
      const { is_default: makeDefault, ...fields } = body;
      const updated = policies(ctx).update(
        policy.id,
        Object.fromEntries(Object.entries(fields).filter(([, v]) => v !== undefined)),
      );
      if (updated.priority !== policy.priority) settleDefault(ctx, org_id, policy.priority);
      settleDefault(ctx, org_id, updated.priority, makeDefault ? updated.id : undefined);
      return policyView(policies(ctx).get(updated.id) ?? updated);
    });
  });

  // Tickets keep the deadlines they were given; categories following the policy follow none.
  app.delete<{ Params: PolicyParams }>(
    `${BASE}/sla-policies/:policyId`,
    MANAGE,
    async (request, reply) => {
      const org_id = currentMembership(request).org_id;
      const policy = policyOf(ctx, org_id, request.params.policyId);
      ctx.store.transaction(() => {
        for (const category of categories(ctx).where({ org_id })) {
          if (category.sla_policy_id === policy.id) {
            categories(ctx).update(category.id, { sla_policy_id: null });
          }
        }
        policies(ctx).delete(policy.id);
        settleDefault(ctx, org_id, policy.priority);
      });
      return reply.code(204).send();
    },
  );
}
