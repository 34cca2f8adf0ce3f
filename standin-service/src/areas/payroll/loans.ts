import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay, dayAt } from '../../core/dates.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  CURRENCIES,
  LOAN_STATUSES,
  OVERTIME_STATUSES,
  checkWhole,
  loanView,
  loans,
  money,
  overtime,
  overtimeView,
  structures,
  type LoanRecord,
} from './records.ts';

const BASE = '/payroll/orgs/:orgId';
type OrgParams = { orgId: string };
type IdParams = OrgParams & { id: string };

const statusQuery = <T extends readonly [string, ...string[]]>(values: T) =>
  z.object({
    status: z.preprocess(
      (value) => (value === '' ? undefined : value),
      field.oneOf(values).optional(),
    ),
  });

const LoanCurrency = field.oneOf(['TZS', 'USD', 'KES']);
const LoanFields = z.object({
  employee_id: field.text(50),
  employee_name: field.blankless(field.text(200)),
  principal: money('loan'),
  currency: LoanCurrency.default('TZS'),
  monthly_deduction: money('deduction'),
  start_date: field.blankless(calendarDay()),
  notes: field.blankless(field.text(2000)),
});
const LoanChange = LoanFields.partial().extend({
  balance: money('balance').optional(),
  status: field.oneOf(LOAN_STATUSES).optional(),
});

const OvertimeFields = z.object({
  employee_id: field.text(50),
  employee_name: field.blankless(field.text(200)),
  hours: z
    .number({ error: 'must be a number of hours' })
    .gt(0, 'must be more than 0')
    .max(24, 'must be at most 24'),
  rate_per_hour: money('rate'),
  currency: field
    .oneOf(CURRENCIES.filter((c) => c !== 'UGX') as ['TZS', 'USD', 'KES'])
    .default('TZS'),
  date: field.blankless(calendarDay()),
  notes: field.blankless(field.text(2000)),
});

function loanOf(ctx: ServiceContext, orgId: string, id: string): LoanRecord {
  const loan = loans(ctx).get(id);
  if (!loan || loan.org_id !== orgId) throw notFound('No loan of this organization has this id.');
  return loan;
}

/** Refuses a loan that could never be repaid as asked. */
function checkLoan(
  ctx: ServiceContext,
  orgId: string,
  loan: Pick<LoanRecord, 'employee_id' | 'principal' | 'monthly_deduction' | 'currency'>,
) {
  for (const name of ['principal', 'monthly_deduction'] as const) {
    const whole = checkWhole(loan.currency, loan[name], name);
    if (whole) throw badRequest(whole);
  }
  if (loan.principal <= 0) throw badRequest('The field "principal" must be more than 0.');
  if (loan.monthly_deduction <= 0) {
    throw badRequest('The field "monthly_deduction" must be more than 0.');
  }
  if (loan.monthly_deduction > loan.principal) {
    throw badRequest('The monthly deduction cannot be more than the principal.');
  }
  const salary = structures(ctx).first({
    org_id: orgId,
    employee_id: loan.employee_id,
    is_active: true,
  });
  if (salary && salary.currency === loan.currency && loan.monthly_deduction > salary.base_salary) {
    throw badRequest(
      `The monthly deduction (${loan.currency} ${loan.monthly_deduction}) is more than the base salary of ${loan.employee_id} (${salary.currency} ${salary.base_salary}).`,
    );
  }
}

export function loanRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(`${BASE}/loans`, inOrg('payroll.loans.read'), async (request) => {
    const { status } = parseInput(statusQuery(LOAN_STATUSES), request.query, 'query');
    return loans(ctx)
      .where(
        { org_id: currentMembership(request).org_id, ...(status ? { status } : {}) },
        { orderBy: [['created_at', 'desc']] },
      )
      .map(loanView);
  });

  app.post<{ Params: OrgParams }>(
    `${BASE}/loans`,
    inOrg('payroll.loans.write'),
    async (request, reply) => {
      const body = parseInput(LoanFields, request.body);
      const orgId = currentMembership(request).org_id;
      checkLoan(ctx, orgId, body);
      const loan = loans(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        employee_id: body.employee_id,
        employee_name: body.employee_name ?? null,
        principal: body.principal,
        balance: body.principal,
        monthly_deduction: body.monthly_deduction,
        currency: body.currency,
        start_date: body.start_date ?? null,
        notes: body.notes ?? null,
        status: 'active',
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(loanView(loan));
    },
  );

  app.put<{ Params: IdParams }>(
    `${BASE}/loans/:id`,
    inOrg('payroll.loans.write'),
    async (request) => {
      const orgId = currentMembership(request).org_id;
      const current = loanOf(ctx, orgId, request.params.id);
      const body = parseInput(LoanChange, request.body);
      const next = {
        ...current,
        ...Object.fromEntries(Object.entries(body).filter(([, v]) => v !== undefined)),
      } as LoanRecord;
      checkLoan(ctx, orgId, next);
      if (next.balance > next.principal) {
        throw badRequest('The balance cannot be more than the principal.');
      }
      return loanView(loans(ctx).put(next));
    },
  );

  app.get<{ Params: OrgParams }>(
    `${BASE}/overtime`,
    inOrg('payroll.overtime.read'),
    async (request) => {
      const { status } = parseInput(statusQuery(OVERTIME_STATUSES), request.query, 'query');
      return overtime(ctx)
        .where(
          { org_id: currentMembership(request).org_id, ...(status ? { status } : {}) },
          { orderBy: [['date', 'desc']] },
        )
        .map(overtimeView);
    },
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/overtime`,
    inOrg('payroll.overtime.write'),
    async (request, reply) => {
      const body = parseInput(OvertimeFields, request.body);
      const whole = checkWhole(body.currency, body.rate_per_hour, 'rate_per_hour');
      if (whole) throw badRequest(whole);
      const entry = overtime(ctx).insert({
        id: ctx.store.newId(),
        org_id: currentMembership(request).org_id,
        employee_id: body.employee_id,
        employee_name: body.employee_name ?? null,
        date: body.date ?? dayAt(ctx.clock.date(), 180),
        hours: body.hours,
        rate_per_hour: body.rate_per_hour,
        currency: body.currency,
        notes: body.notes ?? null,
        status: 'pending',
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(overtimeView(entry));
    },
  );

  app.put<{ Params: IdParams }>(
    `${BASE}/overtime/:id/approve`,
    inOrg('payroll.overtime.approve'),
    async (request) => {
      const entry = overtime(ctx).get(request.params.id);
      if (!entry || entry.org_id !== currentMembership(request).org_id) {
        throw notFound('No overtime entry of this organization has this id.');
      }
      if (entry.status !== 'pending') {
        throw conflict(`This overtime entry is ${entry.status}, not pending.`);
      }
      return overtimeView(overtime(ctx).update(entry.id, { status: 'approved' }));
    },
  );
}
