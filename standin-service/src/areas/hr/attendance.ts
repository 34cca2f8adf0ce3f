import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay, dayNumber, dayText } from '../../core/dates.ts';
import { badRequest, conflict, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { employeeOf } from './employees.ts';
import {
  LATE_AFTER,
  LOCAL_OFFSET_MINUTES,
  attendance,
  employees,
  leaveRequests,
  leaveTypes,
  localToday,
  type AttendanceRecord,
  type EmployeeRecord,
  type LeaveRequestRecord,
} from './records.ts';

const BASE = '/hr/orgs/:orgId/attendance';
type OrgParams = { orgId: string };

/** The longest period a list covers (absent days are filled in for each day of it). */
const MAX_RANGE_DAYS = 92;

const ClockBody = z.object({
  employee_id: field.id(),
  notes: field.optionalText(1000),
  /** The caller's local day, when it differs from the service's. */
  date: calendarDay().optional(),
});

const RangeQuery = z.object({
  date_from: calendarDay().optional(),
  date_to: calendarDay().optional(),
  employee_id: field.optionalText(200),
});

/** The local time "HH:MM" of a moment in East Africa Time. */
const localTime = (iso: string): string =>
  new Date(Date.parse(iso) + LOCAL_OFFSET_MINUTES * 60 * 1000).toISOString().slice(11, 16);

function range(ctx: ServiceContext, query: z.infer<typeof RangeQuery>) {
  const from = query.date_from ?? localToday(ctx);
  const to = query.date_to ?? from;
  const start = dayNumber(from) ?? 0;
  const end = dayNumber(to) ?? 0;
  if (end < start) throw badRequest('The end of the period ("date_to") is before its start.');
  if (end - start + 1 > MAX_RANGE_DAYS) {
    throw badRequest(`A period can cover at most ${MAX_RANGE_DAYS} days.`);
  }
  return { from, to, start, end };
}

function row(
  employee: EmployeeRecord,
  date: string,
  record: AttendanceRecord | undefined,
  leave: (LeaveRequestRecord & { type_name: string }) | undefined,
) {
  return {
    id: record?.id ?? `${employee.id}:${date}`,
    employee_id: employee.id,
    first_name: employee.first_name,
    last_name: employee.last_name,
    employee_number: employee.employee_number,
    email: employee.email,
    date,
    clock_in: record?.clock_in ?? null,
    clock_out: record?.clock_out ?? null,
    status: record?.status ?? (leave ? 'on_leave' : 'absent'),
    notes: record?.notes ?? null,
    ...(leave
      ? {
          leave_request_id: leave.id,
          leave_type_name: leave.type_name,
          leave_start_date: leave.start_date,
          leave_end_date: leave.end_date,
          leave_days: leave.days_requested,
          leave_reason: leave.reason,
        }
      : {}),
  };
}

/**
 * One row per employee and day of the period up to today: the day's clock record, the approved
 * leave covering it, or an absence. Terminated employees and days before hiring are left out.
 */
export function attendanceRows(
  ctx: ServiceContext,
  orgId: string,
  query: z.infer<typeof RangeQuery>,
) {
  const { start, end } = range(ctx, query);
  const today = dayNumber(localToday(ctx)) ?? end;
  const staff = employees(ctx)
    .where({ org_id: orgId }, { orderBy: ['employee_number'] })
    .filter((one) => !query.employee_id || one.id === query.employee_id);
  const types = new Map(
    leaveTypes(ctx)
      .where({ org_id: orgId })
      .map((type) => [type.id, type.name]),
  );
  const rows = [];
  for (let day = end; day >= start; day -= 1) {
    const date = dayText(day);
    for (const employee of staff) {
      const record = attendance(ctx).get(`${employee.id}:${date}`);
      const leave = leaveRequests(ctx)
        .where({ employee_id: employee.id, status: 'approved' })
        .find((one) => one.start_date <= date && date <= one.end_date);
      const withName = leave && { ...leave, type_name: types.get(leave.leave_type_id) ?? '' };
      if (!record) {
        if (day > today || employee.employment_status === 'terminated') continue;
        if (employee.hire_date && employee.hire_date > date) continue;
      }
      rows.push(row(employee, date, record, withName));
    }
  }
  return rows;
}

export function attendanceRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const WRITE = inOrg('hr.attendance.write');
  const READ = inOrg('hr.attendance.read');

  const dayOf = (given: string | undefined): string => {
    const today = localToday(ctx);
    if (!given) return today;
    const gap = Math.abs((dayNumber(given) ?? 0) - (dayNumber(today) ?? 0));
    if (gap > 1) throw badRequest('Attendance can only be recorded for today.');
    return given;
  };

  app.post<{ Params: OrgParams }>(`${BASE}/clock-in`, WRITE, async (request, reply) => {
    const body = parseInput(ClockBody, request.body);
    const orgId = currentMembership(request).org_id;
    const employee = employeeOf(ctx, orgId, body.employee_id);
    if (employee.employment_status === 'terminated') {
      throw badRequest('A terminated employee cannot clock in.');
    }
    const date = dayOf(body.date);
    const id = `${employee.id}:${date}`;
    if (attendance(ctx).get(id)?.clock_in) {
      throw conflict(`${employee.first_name} ${employee.last_name} has already clocked in today.`);
    }
    const now = ctx.clock.iso();
    const record = attendance(ctx).put({
      id,
      org_id: orgId,
      employee_id: employee.id,
      date,
      clock_in: now,
      clock_out: null,
      status: localTime(now) > LATE_AFTER ? 'late' : 'present',
      notes: body.notes || null,
    });
    return reply.code(201).send(record);
  });

  app.post<{ Params: OrgParams }>(`${BASE}/clock-out`, WRITE, async (request) => {
    const body = parseInput(ClockBody, request.body);
    const employee = employeeOf(ctx, currentMembership(request).org_id, body.employee_id);
    const id = `${employee.id}:${dayOf(body.date)}`;
    const record = attendance(ctx).get(id);
    if (!record?.clock_in) {
      throw badRequest(`${employee.first_name} ${employee.last_name} has not clocked in today.`);
    }
    if (record.clock_out) {
      throw conflict(`${employee.first_name} ${employee.last_name} has already clocked out today.`);
    }
    const notes = [record.notes, body.notes].filter(Boolean).join(' / ') || null;
    return attendance(ctx).update(id, { clock_out: ctx.clock.iso(), notes });
  });

  app.get<{ Params: OrgParams }>(BASE, READ, async (request) =>
    attendanceRows(
      ctx,
      currentMembership(request).org_id,
      parseInput(RangeQuery, request.query, 'query'),
    ),
  );

  app.get<{ Params: OrgParams }>(`${BASE}/summary`, READ, async (request) => {
    const rows = attendanceRows(
      ctx,
      currentMembership(request).org_id,
      parseInput(RangeQuery, request.query, 'query'),
    );
    return {
      present: rows.filter((one) => one.clock_in).length,
      late: rows.filter((one) => one.status === 'late').length,
      on_leave: rows.filter((one) => !one.clock_in && 'leave_request_id' in one).length,
      absent: rows.filter((one) => !one.clock_in && !('leave_request_id' in one)).length,
    };
  });
}
