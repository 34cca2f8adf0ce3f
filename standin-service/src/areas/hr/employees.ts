import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay } from '../../core/dates.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { userRecords } from '../../core/users.ts';
import { members } from '../organizations.ts';
import {
  EMPLOYMENT_STATUSES,
  EMPLOYMENT_TYPES,
  GENDERS,
  attendance,
  departmentView,
  departments,
  employeeView,
  employees,
  leaveRequests,
  type EmployeeRecord,
} from './records.ts';

const BASE = '/hr/orgs/:orgId';
type OrgParams = { orgId: string };
type EmployeeParams = OrgParams & { employeeId: string };
type DepartmentParams = OrgParams & { departmentId: string };

const EmployeeFields = z.object({
  employee_number: field.text(50),
  first_name: field.text(100),
  last_name: field.text(100),
  email: field.blankless(field.email()),
  phone: field.blankless(field.text(40)),
  gender: field.blankless(field.oneOf(GENDERS)),
  hire_date: field.blankless(calendarDay()),
  department_id: field.blankless(field.id()),
  position_title: field.blankless(field.text(200)),
  employment_type: field.blankless(field.oneOf(EMPLOYMENT_TYPES)),
  employment_status: field.blankless(field.oneOf(EMPLOYMENT_STATUSES)),
  tin_number: field.blankless(field.text(40)),
  nssf_number: field.blankless(field.text(40)),
  nhif_number: field.blankless(field.text(40)),
  user_id: field.blankless(field.id()),
});

const ListQuery = z.object({
  search: field.optionalText(200),
  department_id: field.optionalText(200),
  status: field.optionalText(40),
});

const DepartmentFields = z.object({
  name: field.text(200),
  code: field.blankless(field.text(20)),
  description: field.blankless(field.text(2000)),
  head_employee_id: field.blankless(field.id()),
});

export function employeeOf(ctx: ServiceContext, orgId: string, id: string): EmployeeRecord {
  const employee = employees(ctx).get(id);
  if (!employee || employee.org_id !== orgId) {
    throw notFound('No employee of this organization has this id.');
  }
  return employee;
}

function departmentOf(ctx: ServiceContext, orgId: string, id: string, named = false) {
  const department = departments(ctx).get(id);
  if (!department || department.org_id !== orgId) {
    const message = 'No department of this organization has this id.';
    throw named ? badRequest(`The field "department_id": ${message}`) : notFound(message);
  }
  return department;
}

/** Refuses a second employee with the same e-mail or the same linked member. */
function checkUnique(
  ctx: ServiceContext,
  orgId: string,
  fields: { email?: string | null; user_id?: string | null },
  exceptId?: string,
) {
  const others = employees(ctx)
    .where({ org_id: orgId })
    .filter((one) => one.id !== exceptId);
  if (fields.email && others.some((one) => one.email?.toLowerCase() === fields.email)) {
    throw conflict('Another employee already has this e-mail address.');
  }
  if (fields.user_id && others.some((one) => one.user_id === fields.user_id)) {
    throw conflict('This member is already linked to another employee.');
  }
}

function matches(employee: ReturnType<typeof employeeView>, search: string): boolean {
  const needle = search.toLowerCase();
  return [
    employee.first_name,
    employee.last_name,
    `${employee.first_name} ${employee.last_name}`,
    employee.employee_number,
    employee.email,
    employee.phone,
    employee.position_title,
  ].some((value) => value?.toLowerCase().includes(needle));
}

/** The next free "EMP-NNN" number of the organisation. */
function nextNumber(ctx: ServiceContext, orgId: string): string {
  const taken = employees(ctx)
    .where({ org_id: orgId })
    .map((one) => /^EMP-(\d+)$/i.exec(one.employee_number)?.[1])
    .map(Number)
    .filter(Number.isFinite);
  return `EMP-${String(Math.max(0, ...taken) + 1).padStart(3, '0')}`;
}

/** Adds an employee for each member of the organisation who has none yet. */
export function syncMembers(ctx: ServiceContext, orgId: string): number {
  return ctx.store.transaction(() => {
    let added = 0;
    for (const member of members(ctx).where({ org_id: orgId }, { orderBy: ['joined_at'] })) {
      if (employees(ctx).first({ org_id: orgId, user_id: member.user_id })) continue;
      const user = userRecords(ctx.store).get(member.user_id);
      if (!user) continue;
      const [first, ...rest] = (user.display_name || user.username).split(/\s+/);
      const email = user.email?.toLowerCase() ?? null;
      const clash = email && employees(ctx).first({ org_id: orgId, email });
      const now = ctx.clock.iso();
      employees(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        user_id: member.user_id,
        employee_number: nextNumber(ctx, orgId),
        first_name: first || user.username,
        last_name: rest.join(' ') || '-',
        email: clash ? null : email,
        phone: null,
        gender: null,
        hire_date: null,
        department_id: null,
        position_title: null,
        employment_type: 'full_time',
        employment_status: 'active',
        tin_number: null,
        nssf_number: null,
        nhif_number: null,
        created_at: now,
        updated_at: now,
      });
      added += 1;
    }
    return added;
  });
}

export function employeeRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('hr.employees.read');
  const WRITE = inOrg('hr.employees.write');

  app.post<{ Params: OrgParams }>(
    `${BASE}/employees/sync-members`,
    inOrg('member'),
    async (request) => {
      return { added: syncMembers(ctx, currentMembership(request).org_id) };
    },
  );

  app.get<{ Params: OrgParams }>(`${BASE}/employees`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    return employees(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: ['employee_number'] })
      .map((employee) => employeeView(ctx, employee))
      .filter(
        (employee) =>
          (!query.search || matches(employee, query.search)) &&
          (!query.department_id || employee.department_id === query.department_id) &&
          (!query.status || employee.employment_status === query.status),
      );
  });

  app.get<{ Params: EmployeeParams }>(`${BASE}/employees/:employeeId`, READ, async (request) =>
    employeeView(
      ctx,
      employeeOf(ctx, currentMembership(request).org_id, request.params.employeeId),
    ),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/employees`, WRITE, async (request, reply) => {
    const body = parseInput(EmployeeFields, request.body);
    const orgId = currentMembership(request).org_id;
    if (body.department_id) departmentOf(ctx, orgId, body.department_id, true);
    checkUnique(ctx, orgId, body);
    const now = ctx.clock.iso();
    const employee = employees(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      user_id: body.user_id ?? null,
      employee_number: body.employee_number,
      first_name: body.first_name,
      last_name: body.last_name,
      email: body.email ?? null,
      phone: body.phone ?? null,
      gender: body.gender ?? null,
      hire_date: body.hire_date ?? null,
      department_id: body.department_id ?? null,
      position_title: body.position_title ?? null,
      employment_type: body.employment_type ?? 'full_time',
      employment_status: body.employment_status ?? 'active',
      tin_number: body.tin_number ?? null,
      nssf_number: body.nssf_number ?? null,
      nhif_number: body.nhif_number ?? null,
      created_at: now,
      updated_at: now,
    });
    return reply.code(201).send(employeeView(ctx, employee));
  });

  app.put<{ Params: EmployeeParams }>(`${BASE}/employees/:employeeId`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = employeeOf(ctx, orgId, request.params.employeeId);
    const body = parseInput(EmployeeFields.partial(), request.body);
    if (body.department_id) departmentOf(ctx, orgId, body.department_id, true);
    checkUnique(ctx, orgId, body, current.id);
    const patch = Object.fromEntries(
      Object.entries(body).filter(([, value]) => value !== undefined),
    ) as Partial<EmployeeRecord>;
    if (patch.employment_type === null) delete patch.employment_type;
    if (patch.employment_status === null) delete patch.employment_status;
    const updated = employees(ctx).update(current.id, { ...patch, updated_at: ctx.clock.iso() });
    return employeeView(ctx, updated);
  });

  // The employee goes with their attendance and leave, all at once or not at all.
  app.delete<{ Params: EmployeeParams }>(
    `${BASE}/employees/:employeeId`,
    WRITE,
    async (request, reply) => {
      const orgId = currentMembership(request).org_id;
      const employee = employeeOf(ctx, orgId, request.params.employeeId);
      ctx.store.transaction(() => {
        attendance(ctx).deleteWhere({ employee_id: employee.id });
        leaveRequests(ctx).deleteWhere({ employee_id: employee.id });
        for (const department of departments(ctx).where({ org_id: orgId })) {
          if (department.head_employee_id === employee.id) {
            departments(ctx).update(department.id, { head_employee_id: null });
          }
        }
        employees(ctx).delete(employee.id);
      });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: OrgParams }>(
    `${BASE}/departments`,
    inOrg('hr.departments.read'),
    async (request) =>
      departments(ctx)
        .where({ org_id: currentMembership(request).org_id }, { orderBy: ['name'] })
        .map((department) => departmentView(ctx, department)),
  );

  const DEPT_WRITE = inOrg('hr.departments.write');
  const headOf = (orgId: string, id: string | null | undefined) => {
    if (id && employees(ctx).get(id)?.org_id !== orgId) {
      throw badRequest('The field "head_employee_id" names no employee of this organization.');
    }
    return id ?? null;
  };

  app.post<{ Params: OrgParams }>(`${BASE}/departments`, DEPT_WRITE, async (request, reply) => {
    const body = parseInput(DepartmentFields, request.body);
    const orgId = currentMembership(request).org_id;
    const department = departments(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      name: body.name,
      code: body.code ?? null,
      description: body.description ?? null,
      head_employee_id: headOf(orgId, body.head_employee_id),
      created_at: ctx.clock.iso(),
    });
    return reply.code(201).send(departmentView(ctx, department));
  });

  app.put<{ Params: DepartmentParams }>(
    `${BASE}/departments/:departmentId`,
    DEPT_WRITE,
    async (request) => {
      const orgId = currentMembership(request).org_id;
      const current = departmentOf(ctx, orgId, request.params.departmentId);
      const body = parseInput(DepartmentFields, request.body);
      const updated = departments(ctx).update(current.id, {
        name: body.name,
        code: body.code ?? null,
        description: body.description ?? null,
        head_employee_id: headOf(orgId, body.head_employee_id),
      });
      return departmentView(ctx, updated);
    },
  );

  // Its employees stay, without a department.
  app.delete<{ Params: DepartmentParams }>(
    `${BASE}/departments/:departmentId`,
    DEPT_WRITE,
    async (request, reply) => {
      const orgId = currentMembership(request).org_id;
      const department = departmentOf(ctx, orgId, request.params.departmentId);
      ctx.store.transaction(() => {
        for (const employee of employees(ctx).where({
          org_id: orgId,
          department_id: department.id,
        })) {
          employees(ctx).update(employee.id, { department_id: null });
        }
        departments(ctx).delete(department.id);
      });
      return reply.code(204).send();
    },
  );
}
