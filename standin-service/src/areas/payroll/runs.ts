import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay } from '../../core/dates.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  components,
  loans,
  overtime,
  payslipView,
  payslips,
  runView,
  runs,
  structures,
  type PayslipRecord,
  type RunRecord,
} from './records.ts';
import { FREQUENCIES, computePay, type Frequency } from './statutory.ts';

const BASE = '/payroll/orgs/:orgId';
type OrgParams = { orgId: string };
type IdParams = OrgParams & { id: string };

const RunBody = z.object({
  period_start: calendarDay(),
  period_end: calendarDay(),
  frequency: field.oneOf(FREQUENCIES).default('monthly'),
  notes: field.optionalText(2000),
});

export interface RunInput {
  period_start: string;
  period_end: string;
  frequency: Frequency;
  notes?: string | undefined;
}

/**
 * Makes a draft run with a payslip for each active TZS structure of the frequency in force by the
 * period's end: everything or nothing.
 */
export function createRun(ctx: ServiceContext, orgId: string, userId: string, input: RunInput) {
  if (input.period_end < input.period_start) {
    throw badRequest('The period ends before it starts.');
  }
  return ctx.store.transaction(() => {
    const clash = runs(ctx)
      .where({ org_id: orgId, frequency: input.frequency, status: { ne: 'cancelled' } })
      .find((run) => run.period_start <= input.period_end && input.period_start <= run.period_end);
    if (clash) {
      throw conflict(
        `A ${input.frequency.replace('_', '-')} run already covers ${clash.period_start} to ${clash.period_end}.`,
      );
    }
    const paid = structures(ctx)
      .where({ org_id: orgId, is_active: true, frequency: input.frequency, currency: 'TZS' })
      .filter((one) => !one.effective_date || one.effective_date <= input.period_end)
      .sort((a, b) => a.employee_id.localeCompare(b.employee_id));
    if (paid.length === 0) {
      throw badRequest(
        `No active TZS salary structures with the ${input.frequency.replace('_', '-')} frequency are in force for this period.`,
      );
    }
    const run: RunRecord = {
      id: ctx.store.newId(),
      org_id: orgId,
      period_start: input.period_start,
      period_end: input.period_end,
      frequency: input.frequency,
      notes: input.notes || null,
      currency: 'TZS',
      employee_count: paid.length,
      total_gross: 0,
      total_deductions: 0,
      total_net: 0,
      status: 'draft',
      created_by: userId,
      created_at: ctx.clock.iso(),
      approved_at: null,
    };
    const slips: PayslipRecord[] = paid.map((structure) => {
      const extra = overtime(ctx)
        .where({ org_id: orgId, employee_id: structure.employee_id, status: 'approved' })
        .filter((entry) => entry.currency === 'TZS')
        .filter((entry) => input.period_start <= entry.date && entry.date <= input.period_end);
      const owing = loans(ctx)
        .where({ org_id: orgId, employee_id: structure.employee_id, status: 'active' })
        .filter((loan) => loan.currency === 'TZS' && loan.balance > 0);
      let pay;
      try {
        pay = computePay({
          base: structure.base_salary,
          frequency: input.frequency,
          components: components(ctx).where({ structure_id: structure.id }),
          extraEarnings: extra.map((entry) => ({
            name: `Overtime ${entry.date} (${entry.hours} h)`,
            amount: entry.hours * entry.rate_per_hour,
          })),
          loans: owing.map((loan) => ({
            id: loan.id,
            amount: Math.min(loan.monthly_deduction, loan.balance),
          })),
        });
      } catch (error) {
        if (!(error instanceof RangeError)) throw error;
        throw badRequest(`Pay of ${structure.employee_id} cannot be worked out: ${error.message}.`);
      }
      const { loan_repayments, ...shown } = pay;
      return {
        id: ctx.store.newId(),
        org_id: orgId,
        run_id: run.id,
        employee_id: structure.employee_id,
        employee_name: structure.employee_name,
        currency: 'TZS',
        ...shown,
        loan_repayments,
        overtime_ids: extra.map((entry) => entry.id),
      };
    });
    run.total_gross = slips.reduce((sum, slip) => sum + slip.gross_salary, 0);
    run.total_net = slips.reduce((sum, slip) => sum + slip.net_salary, 0);
    run.total_deductions = run.total_gross - run.total_net;
    runs(ctx).insert(run);
    for (const slip of slips) payslips(ctx).insert(slip);
    return run;
  });
}

function runOf(ctx: ServiceContext, orgId: string, id: string): RunRecord {
  const run = runs(ctx).get(id);
  if (!run || run.org_id !== orgId)
    throw notFound('No payroll run of this organization has this id.');
  return run;
}

/** Completes a run: its loan repayments come off the balances and its overtime is paid. */
export function approveRun(ctx: ServiceContext, orgId: string, id: string): RunRecord {
  return ctx.store.transaction(() => {
    const run = runOf(ctx, orgId, id);
    if (run.status !== 'draft' && run.status !== 'processing') {
      throw conflict(`This payroll run is ${run.status} and cannot be approved.`);
    }
    for (const slip of payslips(ctx).where({ run_id: run.id })) {
      for (const repayment of slip.loan_repayments) {
        const loan = loans(ctx).get(repayment.id);
        if (!loan) continue;
        const balance = Math.max(0, loan.balance - repayment.amount);
        loans(ctx).update(loan.id, { balance, status: balance === 0 ? 'completed' : loan.status });
      }
      for (const entryId of slip.overtime_ids) {
        if (overtime(ctx).get(entryId)?.status === 'approved') {
          overtime(ctx).update(entryId, { status: 'paid' });
        }
      }
    }
    return runs(ctx).update(run.id, { status: 'completed', approved_at: ctx.clock.iso() });
  });
}

export function runRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: OrgParams }>(
    `${BASE}/payroll-runs`,
    inOrg('payroll.runs.read'),
    async (request) =>
      runs(ctx)
        .where(
          { org_id: currentMembership(request).org_id },
          {
            orderBy: [
              ['period_start', 'desc'],
              ['created_at', 'desc'],
            ],
          },
        )
        .map(runView),
  );

  app.get<{ Params: IdParams }>(
    `${BASE}/payroll-runs/:id`,
    inOrg('payroll.runs.read'),
    async (request) => runView(runOf(ctx, currentMembership(request).org_id, request.params.id)),
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/payroll-runs`,
    inOrg('payroll.runs.write'),
    async (request, reply) => {
      const body = parseInput(RunBody, request.body);
      const { org_id, user_id } = currentMembership(request);
      return reply.code(201).send(runView(createRun(ctx, org_id, user_id, body)));
    },
  );

  app.put<{ Params: IdParams }>(
    `${BASE}/payroll-runs/:id/approve`,
    inOrg('payroll.runs.approve'),
    async (request) =>
      runView(approveRun(ctx, currentMembership(request).org_id, request.params.id)),
  );

  app.put<{ Params: IdParams }>(
    `${BASE}/payroll-runs/:id/cancel`,
    inOrg('payroll.runs.write'),
    async (request) => {
      const run = runOf(ctx, currentMembership(request).org_id, request.params.id);
      if (run.status === 'completed' || run.status === 'cancelled') {
        throw conflict(`This payroll run is ${run.status} and cannot be cancelled.`);
      }
      return runView(runs(ctx).update(run.id, { status: 'cancelled' }));
    },
  );

  // Payslips are seen with either the runs or the payslips permission.
  const mayReadSlips = (orgId: string, userId: string) => {
    if (
      !ctx.access.allows(orgId, userId, 'payroll.payslips.read') &&
      !ctx.access.allows(orgId, userId, 'payroll.runs.read')
    ) {
      throw forbidden('You need the "payroll.payslips.read" permission for this.');
    }
  };

  app.get<{ Params: IdParams }>(
    `${BASE}/payroll-runs/:id/payslips`,
    inOrg('member'),
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      mayReadSlips(org_id, user_id);
      const run = runOf(ctx, org_id, request.params.id);
      return payslips(ctx)
        .where({ run_id: run.id }, { orderBy: ['employee_id'] })
        .map((slip) => payslipView(ctx, slip));
    },
  );

  app.get<{ Params: IdParams }>(`${BASE}/payslips/:id`, inOrg('member'), async (request) => {
    const { org_id, user_id } = currentMembership(request);
    mayReadSlips(org_id, user_id);
    const slip = payslips(ctx).get(request.params.id);
    if (!slip || slip.org_id !== org_id)
      throw notFound('No payslip of this organization has this id.');
    return payslipView(ctx, slip);
  });

  app.get<{ Params: IdParams }>(
    `${BASE}/employees/:id/payslips`,
    inOrg('member'),
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      mayReadSlips(org_id, user_id);
      return payslips(ctx)
        .where({ org_id, employee_id: request.params.id })
        .map((slip) => payslipView(ctx, slip))
        .sort((a, b) => (b.period_start ?? '').localeCompare(a.period_start ?? ''));
    },
  );
}
