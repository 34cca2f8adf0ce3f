import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  BASE,
  PARTY_ROLES,
  READ,
  WRITE,
  contractOf,
  parties,
  recordEvent,
  type ContractRecord,
  type PartyRecord,
} from './records.ts';

// The parties to a contract: who they are, their part in it and how to reach them.

type PartyParams = { Params: { orgId: string; id: string; partyId: string } };

const PHONE = /^\+?[0-9 ()-]{5,20}$/;

export const PartyBody = z.object({
  name: field.text(200),
  role: field.oneOf(PARTY_ROLES).default('CLIENT'),
  emails: z
    .array(field.email(), { error: 'must be a list of e-mail addresses' })
    .max(20)
    .default([]),
  phones: z
    .array(z.string().trim().regex(PHONE, 'must be phone numbers'), {
      error: 'must be a list of phone numbers',
    })
    .max(20)
    .default([]),
  address: field.blankless(z.string().trim().max(1000, 'is too long')),
  representative: field.blankless(z.string().trim().max(200, 'is too long')),
});

const partyView = ({ org_id: _org, contract_id: _contract, ...party }: PartyRecord) => party;

export function addParty(
  ctx: ServiceContext,
  contract: ContractRecord,
  input: unknown,
  userId: string | null,
): PartyRecord {
  const fields = partyFields(input);
  const party = parties(ctx).insert({
    id: ctx.store.newId(),
    org_id: contract.org_id,
    contract_id: contract.id,
    ...fields,
    created_at: ctx.clock.iso(),
  });
  recordEvent(ctx, contract, 'party_added', userId, { name: party.name });
  return party;
}

/** A party's stored fields from a body: checked, lists without repeats, blanks as null. */
function partyFields(input: unknown) {
  const body = parseInput(PartyBody, input);
  return {
    name: body.name,
    role: body.role,
    emails: [...new Set(body.emails)],
    phones: [...new Set(body.phones)],
    address: body.address ?? null,
    representative: body.representative ?? null,
  };
}

function partyOf(ctx: ServiceContext, contract: ContractRecord, id: string): PartyRecord {
  const party = parties(ctx).get(id);
  if (!party || party.contract_id !== contract.id) throw notFound('Party not found');
  return party;
}

export function partyRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<{ Params: { orgId: string; id: string } }>(
    `${BASE}/contracts/:id/parties`,
    READ,
    async (request) => {
      const contract = contractOf(ctx, request.params.orgId, request.params.id);
      return parties(ctx)
        .where({ contract_id: contract.id }, { orderBy: ['created_at'] })
        .map(partyView);
    },
  );

  app.post<{ Params: { orgId: string; id: string } }>(
    `${BASE}/contracts/:id/parties`,
    WRITE,
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const contract = contractOf(ctx, org_id, request.params.id);
      return reply.code(201).send(partyView(addParty(ctx, contract, request.body, user_id)));
    },
  );

  app.put<PartyParams>(`${BASE}/contracts/:id/parties/:partyId`, WRITE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const party = partyOf(ctx, contract, request.params.partyId);
    const updated = parties(ctx).update(party.id, partyFields(request.body));
    recordEvent(ctx, contract, 'party_updated', user_id, { name: updated.name });
    return partyView(updated);
  });

  app.delete<PartyParams>(
    `${BASE}/contracts/:id/parties/:partyId`,
    WRITE,
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const contract = contractOf(ctx, org_id, request.params.id);
      const party = partyOf(ctx, contract, request.params.partyId);
      parties(ctx).delete(party.id);
      recordEvent(ctx, contract, 'party_removed', user_id, { name: party.name });
      return reply.code(204).send();
    },
  );
}
