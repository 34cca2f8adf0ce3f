import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay, inclusiveDays } from '../../core/dates.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { employeeOf } from './employees.ts';
import {
  LEAVE_STATUSES,
  leaveRequestView,
  leaveRequests,
  leaveTypeView,
  leaveTypes,
  localToday,
  type LeaveRequestRecord,
  type LeaveTypeRecord,
} from './records.ts';

const BASE = '/hr/orgs/:orgId';
type OrgParams = { orgId: string };
type IdParams = OrgParams & { id: string };

const LeaveTypeFields = z.object({
  name: field.text(100),
  description: field.clearableText(1000),
  days_per_year: z
    .number({ error: 'must be a whole number of days' })
    .int('must be a whole number of days')
    .min(0, 'must be 0 or more')
    .max(366, 'must be at most 366')
    .default(0),
  is_paid: z.boolean({ error: 'must be true or false' }).default(true),
  requires_approval: z.boolean({ error: 'must be true or false' }).default(true),
});

const RequestBody = z.object({
  employee_id: field.id(),
  leave_type_id: field.id(),
  start_date: calendarDay(),
  end_date: calendarDay(),
  /** The caller's count; the service counts the days itself. */
  days_requested: z.number().optional(),
  reason: field.optionalText(2000),
});

const ListQuery = z.object({
  status: z.preprocess(
    (value) => (value === '' ? undefined : value),
    field.oneOf(LEAVE_STATUSES).optional(),
  ),
  employee_id: field.optionalText(200),
});

const UsageQuery = z.object({
  employee_id: field.id(),
  leave_type_id: field.id(),
  year: z.coerce.number({ error: 'must be a year' }).int().min(1900).max(3000).optional(),
});

const RejectBody = z.object({ rejection_reason: field.optionalText(1000) });

/** Days of a type used in a year: approved and pending, leaving one request out when asked. */
export function leaveUsage(
  ctx: ServiceContext,
  employeeId: string,
  type: LeaveTypeRecord,
  year: number,
  exceptId?: string,
) {
  const inYear = leaveRequests(ctx)
    .where({ employee_id: employeeId })
    .filter(
      (leave) =>
        leave.leave_type_id === type.id &&
        leave.id !== exceptId &&
        leave.start_date.startsWith(`${year}-`),
    );
  const sum = (status: string) =>
    inYear
      .filter((leave) => leave.status === status)
      .reduce((n, leave) => n + leave.days_requested, 0);
  const approved = sum('approved');
  const pending = sum('pending');
  return {
    employee_id: employeeId,
    leave_type_id: type.id,
    year,
    entitled_days: type.days_per_year,
    approved_days: approved,
    pending_days: pending,
    remaining_days: Math.max(0, type.days_per_year - approved - pending),
  };
}

/** Refuses days beyond what remains of a type with a fixed entitlement. */
function checkEntitlement(
  ctx: ServiceContext,
  employeeId: string,
  type: LeaveTypeRecord,
  start: string,
  days: number,
  exceptId?: string,
) {
  if (type.days_per_year <= 0) return;
  const usage = leaveUsage(ctx, employeeId, type, Number(start.slice(0, 4)), exceptId);
  if (days > usage.remaining_days) {
    throw badRequest(`Exceeds available balance. Only ${usage.remaining_days} days remaining.`);
  }
}

/** The calendar days of a leave, after checking its dates make sense. */
export function leaveDays(start: string, end: string): number {
  if (end < start) throw badRequest('The leave ends before it starts.');
  if (start.slice(0, 4) !== end.slice(0, 4)) {
    throw badRequest(
      'A leave cannot run over the end of the year: request the days of each year separately.',
    );
  }
  return inclusiveDays(start, end);
}

function typeOf(ctx: ServiceContext, orgId: string, id: string, named = false): LeaveTypeRecord {
  const type = leaveTypes(ctx).get(id);
  if (!type || type.org_id !== orgId) {
    if (named)
      throw badRequest('The field "leave_type_id" names no leave type of this organization.');
    throw notFound('No leave type of this organization has this id.');
  }
  return type;
}

function requestOf(ctx: ServiceContext, orgId: string, id: string): LeaveRequestRecord {
  const leave = leaveRequests(ctx).get(id);
  if (!leave || leave.org_id !== orgId)
    throw notFound('No leave request of this organization has this id.');
  return leave;
}

export function leaveRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const TYPES_WRITE = inOrg('hr.leave.write');
  const APPROVE = inOrg('hr.leave.approve');

  app.get<{ Params: OrgParams }>(`${BASE}/leave-types`, inOrg('member'), async (request) =>
    leaveTypes(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
      .map(leaveTypeView),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/leave-types`, TYPES_WRITE, async (request, reply) => {
    const body = parseInput(LeaveTypeFields, request.body);
    const type = leaveTypes(ctx).insert({
      id: ctx.store.newId(),
      org_id: currentMembership(request).org_id,
      name: body.name,
      description: body.description || null,
      days_per_year: body.days_per_year,
      is_paid: body.is_paid,
      requires_approval: body.requires_approval,
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(leaveTypeView(type));
  });

  app.put<{ Params: IdParams }>(`${BASE}/leave-types/:id`, TYPES_WRITE, async (request) => {
    const type = typeOf(ctx, currentMembership(request).org_id, request.params.id);
    const body = parseInput(LeaveTypeFields, request.body);
    return leaveTypeView(
      leaveTypes(ctx).update(type.id, { ...body, description: body.description || null }),
    );
  });

  app.delete<{ Params: IdParams }>(
    `${BASE}/leave-types/:id`,
    TYPES_WRITE,
    async (request, reply) => {
      const type = typeOf(ctx, currentMembership(request).org_id, request.params.id);
      if (
        leaveRequests(ctx)
          .where({ org_id: type.org_id })
          .some((one) => one.leave_type_id === type.id)
      ) {
        throw conflict(`Leave requests of "${type.name}" exist, so it cannot be deleted.`);
      }
      leaveTypes(ctx).delete(type.id);
      return reply.code(204).send();
    },
  );

  // The whole organisation's requests with "hr.leave.read"; one's own otherwise.
  app.get<{ Params: OrgParams }>(`${BASE}/leave-requests`, inOrg('member'), async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    const everyone = ctx.access.allows(org_id, user_id, 'hr.leave.read');
    return leaveRequests(ctx)
      .where({ org_id }, { orderBy: [['start_date', 'desc']] })
      .filter(
        (leave) =>
          (!query.status || leave.status === query.status) &&
          (!query.employee_id || leave.employee_id === query.employee_id) &&
          (everyone || employeeOf(ctx, org_id, leave.employee_id).user_id === user_id),
      )
      .map((leave) => leaveRequestView(ctx, leave));
  });

  app.post<{ Params: OrgParams }>(
    `${BASE}/leave-requests`,
    inOrg('member'),
    async (request, reply) => {
      const body = parseInput(RequestBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      const employee = employeeOf(ctx, org_id, body.employee_id);
      const own = employee.user_id === user_id;
      const mayWrite = ctx.access.allows(org_id, user_id, 'hr.leave.write');
      if (!mayWrite && !(own && ctx.access.allows(org_id, user_id, 'hr.leave.apply'))) {
        throw forbidden(
          own
            ? 'You need the "hr.leave.apply" permission to apply for leave.'
            : 'You need the "hr.leave.write" permission to request leave for others.',
        );
      }
      const type = typeOf(ctx, org_id, body.leave_type_id, true);
      const days = leaveDays(body.start_date, body.end_date);
      const leave = ctx.store.transaction(() => {
        const clash = leaveRequests(ctx)
          .where({ employee_id: employee.id, status: { in: ['pending', 'approved'] } })
          .find((one) => one.start_date <= body.end_date && body.start_date <= one.end_date);
        if (clash) {
          throw conflict(
            `This leave overlaps another request from ${clash.start_date} to ${clash.end_date}.`,
          );
        }
        checkEntitlement(ctx, employee.id, type, body.start_date, days);
        const now = ctx.clock.iso();
        return leaveRequests(ctx).insert({
          id: ctx.store.newId(),
          org_id,
          employee_id: employee.id,
          leave_type_id: type.id,
          start_date: body.start_date,
          end_date: body.end_date,
          days_requested: days,
          reason: body.reason || null,
          status: type.requires_approval ? 'pending' : 'approved',
          rejection_reason: null,
          decided_by: type.requires_approval ? null : user_id,
          created_at: now,
          updated_at: now,
        });
      });
      return reply.code(201).send(leaveRequestView(ctx, leave));
    },
  );

  const decide = (
    orgId: string,
    id: string,
    from: string,
    patch: Partial<LeaveRequestRecord>,
    check?: (leave: LeaveRequestRecord) => void,
  ) =>
    ctx.store.transaction(() => {
      const leave = requestOf(ctx, orgId, id);
      if (leave.status !== from) {
        throw conflict(`This leave request is ${leave.status}, not ${from}.`);
      }
      check?.(leave);
      return leaveRequestView(
        ctx,
        leaveRequests(ctx).update(leave.id, { ...patch, updated_at: ctx.clock.iso() }),
      );
    });

  app.put<{ Params: IdParams }>(`${BASE}/leave-requests/:id/approve`, APPROVE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    return decide(
      org_id,
      request.params.id,
      'pending',
      { status: 'approved', decided_by: user_id },
      (leave) => {
        const type = typeOf(ctx, org_id, leave.leave_type_id);
        checkEntitlement(
          ctx,
          leave.employee_id,
          type,
          leave.start_date,
          leave.days_requested,
          leave.id,
        );
      },
    );
  });

  app.put<{ Params: IdParams }>(`${BASE}/leave-requests/:id/reject`, APPROVE, async (request) => {
    const body = parseInput(RejectBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    return decide(org_id, request.params.id, 'pending', {
      status: 'rejected',
      rejection_reason: body.rejection_reason || null,
      decided_by: user_id,
    });
  });

  // A recalled leave gives its days back.
  app.put<{ Params: IdParams }>(`${BASE}/leave-requests/:id/recall`, APPROVE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    return decide(org_id, request.params.id, 'approved', {
      status: 'cancelled',
      decided_by: user_id,
    });
  });

  const mayRead = (orgId: string, userId: string, employeeId: string) => {
    const employee = employeeOf(ctx, orgId, employeeId);
    if (employee.user_id !== userId && !ctx.access.allows(orgId, userId, 'hr.leave.read')) {
      throw forbidden('You need the "hr.leave.read" permission for this.');
    }
    return employee;
  };

  app.get<{ Params: OrgParams }>(`${BASE}/leave-usage`, inOrg('member'), async (request) => {
    const query = parseInput(UsageQuery, request.query, 'query');
    const { org_id, user_id } = currentMembership(request);
    const employee = mayRead(org_id, user_id, query.employee_id);
    const type = typeOf(ctx, org_id, query.leave_type_id, true);
    return leaveUsage(ctx, employee.id, type, query.year ?? Number(localToday(ctx).slice(0, 4)));
  });

  app.get<{ Params: OrgParams & { employeeId: string } }>(
    `${BASE}/leave-balances/:employeeId`,
    inOrg('member'),
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      const employee = mayRead(org_id, user_id, request.params.employeeId);
      const year = Number(localToday(ctx).slice(0, 4));
      return leaveTypes(ctx)
        .where({ org_id }, { orderBy: ['name'] })
        .map((type) => ({
          ...leaveUsage(ctx, employee.id, type, year),
          leave_type_name: type.name,
        }));
    },
  );
}
