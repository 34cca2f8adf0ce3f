import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { membershipOf, roles } from '../organizations.ts';
import { gatesOf } from './categories.ts';
import {
  BASE,
  READ,
  STATUSES,
  TRANSITIONS,
  WRITE,
  approvals,
  contractOf,
  contractView,
  contracts,
  recordEvent,
  type ApprovalRecord,
  type ContractRecord,
  type ContractStatus,
  type IdParams,
} from './records.ts';
import { syncContractTimers } from './reminders.ts';
import { emitWebhook } from './webhooks.ts';

// The status life cycle. A move that the contract's category guards with approval gates first
// opens a request: one gate per configured role, decided in gate order, each only by a member
// holding that role. The move happens once every required gate is approved (the last approval
// carries it out); a rejection closes the request, and asking again opens a new one.

const TransitionBody = z.object({ to_status: field.oneOf(STATUSES) });
const DecisionBody = z.object({
  status: field.oneOf(['APPROVED', 'REJECTED']),
  comments: field.blankless(z.string().trim().max(2000, 'is too long')),
});

/** The names of the organisation roles the member holds, in lower case. */
export function roleNamesOf(ctx: ServiceContext, orgId: string, userId: string): string[] {
  const member = membershipOf(ctx, orgId, userId);
  return (member?.role_ids ?? [])
    .map((id) => roles(ctx).get(id)?.name.toLowerCase())
    .filter((name): name is string => name !== undefined);
}

/** Whether a request's gates let the move happen: no required gate left undecided or rejected. */
export function gatesPassed(
  gates: readonly Pick<ApprovalRecord, 'is_required' | 'status'>[],
): boolean {
  return gates.every((gate) => !gate.is_required || gate.status === 'APPROVED');
}

/** The gate to decide next: the first undecided one in gate order. */
export function nextGate<T extends Pick<ApprovalRecord, 'status' | 'gate_order'>>(
  gates: readonly T[],
): T | undefined {
  return [...gates]
    .filter((gate) => gate.status === 'PENDING')
    .sort((a, b) => a.gate_order - b.gate_order)[0];
}

const openRound = (ctx: ServiceContext, contract: ContractRecord, to: ContractStatus) =>
  approvals(ctx)
    .where({ contract_id: contract.id }, { orderBy: ['created_at'] })
    .filter(
      (gate) => !gate.closed && gate.from_status === contract.status && gate.to_status === to,
    );

function closeRound(ctx: ServiceContext, roundId: string): void {
  for (const gate of approvals(ctx).where({ round_id: roundId })) {
    if (gate.status === 'PENDING') approvals(ctx).delete(gate.id);
    else approvals(ctx).update(gate.id, { closed: true });
  }
}

export function moveContract(
  ctx: ServiceContext,
  contract: ContractRecord,
  to: ContractStatus,
  actorId: string | null,
): ContractRecord {
  const moved = contracts(ctx).update(contract.id, { status: to, updated_at: ctx.clock.iso() });
  recordEvent(ctx, moved, 'status_changed', actorId, { from: contract.status, to });
  syncContractTimers(ctx, moved);
  const data = { contract_id: moved.id, title: moved.title, from: contract.status, to };
  emitWebhook(ctx, moved.org_id, 'contract.status_changed', data);
  if (to === 'SIGNED') emitWebhook(ctx, moved.org_id, 'contract.signed', data);
  return moved;
}

const approvalView = ({
  org_id: _org,
  round_id: _round,
  closed: _closed,
  ...gate
}: ApprovalRecord) => gate;

/** The gates of the contract's latest request, in gate order. */
function latestRound(ctx: ServiceContext, contractId: string): ApprovalRecord[] {
  const newest = approvals(ctx).first(
    { contract_id: contractId },
    { orderBy: [['created_at', 'desc']] },
  );
  if (!newest) return [];
  return approvals(ctx).where({ round_id: newest.round_id }, { orderBy: ['gate_order'] });
}

export function workflowRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<IdParams>(`${BASE}/contracts/:id/transition`, WRITE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const to = parseInput(TransitionBody, request.body).to_status;
    if (!TRANSITIONS[contract.status].includes(to)) {
      throw badRequest(`A contract in ${contract.status} cannot move to ${to}.`);
    }
    const gates = gatesOf(ctx, org_id, contract.category_id)
      .filter((gate) => gate.from_status === contract.status && gate.to_status === to)
      .sort((a, b) => a.gate_order - b.gate_order);
    if (gates.length === 0) return contractView(ctx, moveContract(ctx, contract, to, user_id));
    return ctx.store.transaction(() => {
      let round = openRound(ctx, contract, to);
      if (round.length === 0) {
        const roundId = ctx.store.newId();
        const now = ctx.clock.iso();
        round = gates.map((gate) =>
          approvals(ctx).insert({
            id: ctx.store.newId(),
            org_id,
            contract_id: contract.id,
            round_id: roundId,
            role_name: gate.role_name,
            gate_order: gate.gate_order,
            is_required: gate.is_required,
            status: 'PENDING',
            from_status: contract.status,
            to_status: to,
            approver_id: null,
            comments: null,
            closed: false,
            created_at: now,
            decided_at: null,
          }),
        );
        recordEvent(ctx, contract, 'approval_requested', user_id, { to });
      }
      if (!gatesPassed(round)) {
        return { status: 'approval_required', approvals: round.map(approvalView) };
      }
      closeRound(ctx, round[0]?.round_id ?? '');
      return contractView(ctx, moveContract(ctx, contract, to, user_id));
    });
  });

  app.get<IdParams>(`${BASE}/contracts/:id/approvals`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return { approvals: latestRound(ctx, contract.id).map(approvalView) };
  });

  app.post<{ Params: { orgId: string; id: string; approvalId: string } }>(
    `${BASE}/contracts/:id/approvals/:approvalId`,
    READ,
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      const contract = contractOf(ctx, org_id, request.params.id);
      const body = parseInput(DecisionBody, request.body);
      return ctx.store.transaction(() => {
        const gate = approvals(ctx).get(request.params.approvalId);
        if (!gate || gate.contract_id !== contract.id) throw notFound('Approval not found');
        if (gate.closed || gate.status !== 'PENDING') {
          throw badRequest('This approval has already been decided.');
        }
        if (gate.from_status !== contract.status) {
          throw badRequest(`The contract is no longer in ${gate.from_status}.`);
        }
        const round = approvals(ctx).where({ round_id: gate.round_id });
        if (nextGate(round)?.id !== gate.id) {
          throw badRequest('An earlier approval step has to be decided first.');
        }
        if (!roleNamesOf(ctx, org_id, user_id).includes(gate.role_name.toLowerCase())) {
          throw forbidden(
            `Only a member with the role "${gate.role_name}" can decide this approval.`,
          );
        }
        const decided = approvals(ctx).update(gate.id, {
          status: body.status,
          approver_id: user_id,
          comments: body.comments ?? null,
          decided_at: ctx.clock.iso(),
        });
        recordEvent(
          ctx,
          contract,
          body.status === 'APPROVED' ? 'approval_granted' : 'approval_rejected',
          user_id,
          {
            role: gate.role_name,
          },
        );
        let current = contract;
        if (body.status === 'REJECTED') {
          closeRound(ctx, gate.round_id);
        } else if (gatesPassed(approvals(ctx).where({ round_id: gate.round_id }))) {
          closeRound(ctx, gate.round_id);
          current = moveContract(ctx, contract, gate.to_status, user_id);
        }
        return { approval: approvalView(decided), contract: contractView(ctx, current) };
      });
    },
  );
}
