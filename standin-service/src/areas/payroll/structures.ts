import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay } from '../../core/dates.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  CURRENCIES,
  checkWhole,
  components,
  money,
  structureView,
  structures,
  type StructureRecord,
} from './records.ts';
import { FREQUENCIES } from './statutory.ts';

const BASE = '/payroll/orgs/:orgId';
type OrgParams = { orgId: string };
type IdParams = OrgParams & { id: string };

const StructureFields = z.object({
  employee_id: field.text(50),
  employee_name: field.blankless(field.text(200)),
  base_salary: money('salary'),
  currency: field.oneOf(CURRENCIES).default('TZS'),
  frequency: field.oneOf(FREQUENCIES).default('monthly'),
  bank_name: field.blankless(field.text(200)),
  bank_account: field.blankless(field.text(100)),
  effective_date: field.blankless(calendarDay()),
  is_active: z.boolean({ error: 'must be true or false' }).default(true),
});

const ComponentFields = z.object({
  name: field.text(100),
  component_type: field.oneOf(['allowance', 'deduction', 'bonus']),
  amount: money(),
  is_percentage: z.boolean({ error: 'must be true or false' }).default(false),
});

const ListQuery = z.object({ employee_id: field.optionalText(50) });

function structureOf(ctx: ServiceContext, orgId: string, id: string): StructureRecord {
  const structure = structures(ctx).get(id);
  if (!structure || structure.org_id !== orgId) {
    throw notFound('No salary structure of this organization has this id.');
  }
  return structure;
}

/** An employee has at most one active structure. */
function checkOneActive(ctx: ServiceContext, orgId: string, employeeId: string, exceptId?: string) {
  const other = structures(ctx)
    .where({ org_id: orgId, employee_id: employeeId, is_active: true })
    .find((one) => one.id !== exceptId);
  if (other) throw conflict(`${employeeId} already has an active salary structure.`);
}

function refuse(message: string | null) {
  if (message) throw badRequest(message);
}

export function structureRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('payroll.salary.read');
  const WRITE = inOrg('payroll.salary.write');

  app.get<{ Params: OrgParams }>(`${BASE}/salary-structures`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const orgId = currentMembership(request).org_id;
    return structures(ctx)
      .where(
        query.employee_id ? { org_id: orgId, employee_id: query.employee_id } : { org_id: orgId },
        { orderBy: ['employee_id'] },
      )
      .map((structure) => structureView(ctx, structure));
  });

  app.get<{ Params: IdParams }>(`${BASE}/salary-structures/:id`, READ, async (request) =>
    structureView(ctx, structureOf(ctx, currentMembership(request).org_id, request.params.id)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/salary-structures`, WRITE, async (request, reply) => {
    const body = parseInput(StructureFields, request.body);
    const orgId = currentMembership(request).org_id;
    refuse(checkWhole(body.currency, body.base_salary, 'base_salary'));
    const structure = ctx.store.transaction(() => {
      if (body.is_active) checkOneActive(ctx, orgId, body.employee_id);
      return structures(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        employee_id: body.employee_id,
        employee_name: body.employee_name ?? null,
        base_salary: body.base_salary,
        currency: body.currency,
        frequency: body.frequency,
        bank_name: body.bank_name ?? null,
        bank_account: body.bank_account ?? null,
        effective_date: body.effective_date ?? null,
        is_active: body.is_active,
        created_at: ctx.clock.iso(),
      });
    });
    return reply.code(201).send(structureView(ctx, structure));
  });

  app.put<{ Params: IdParams }>(`${BASE}/salary-structures/:id`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = structureOf(ctx, orgId, request.params.id);
    const body = parseInput(StructureFields.partial(), request.body);
    const next = {
      ...current,
      ...Object.fromEntries(Object.entries(body).filter(([, v]) => v !== undefined)),
    };
    refuse(checkWhole(next.currency, next.base_salary, 'base_salary'));
    const updated = ctx.store.transaction(() => {
      if (next.is_active) checkOneActive(ctx, orgId, next.employee_id, current.id);
      return structures(ctx).put(next as StructureRecord);
    });
    return structureView(ctx, updated);
  });

  app.post<{ Params: IdParams }>(
    `${BASE}/salary-structures/:id/components`,
    WRITE,
    async (request, reply) => {
      const body = parseInput(ComponentFields, request.body);
      const structure = structureOf(ctx, currentMembership(request).org_id, request.params.id);
      if (body.is_percentage && body.amount > 100) {
        throw badRequest('The field "amount" must be at most 100 for a percentage.');
      }
      if (!body.is_percentage) refuse(checkWhole(structure.currency, body.amount, 'amount'));
      const {
        org_id: _org,
        structure_id: _s,
        ...component
      } = components(ctx).insert({
        id: ctx.store.newId(),
        org_id: structure.org_id,
        structure_id: structure.id,
        ...body,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(component);
    },
  );

  app.delete<{ Params: IdParams }>(
    `${BASE}/salary-components/:id`,
    WRITE,
    async (request, reply) => {
      const component = components(ctx).get(request.params.id);
      if (!component || component.org_id !== currentMembership(request).org_id) {
        throw notFound('No salary component of this organization has this id.');
      }
      components(ctx).delete(component.id);
      return reply.code(204).send();
    },
  );
}
