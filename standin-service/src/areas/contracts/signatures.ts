import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { membershipOf } from '../organizations.ts';
import { notify } from '../notifications/records.ts';
import { BASE, READ, WRITE, contractOf, contracts, recordEvent, type IdParams } from './records.ts';
import { signatureProblem } from './signatureImage.ts';
import { moveContract } from './workflow.ts';
import { emitWebhook } from './webhooks.ts';

// Signature requests: every signer at once, or one after another in their order (only the
// signer whose turn it is may sign). A signer signs for themself with a drawn or typed image;
// when the last one signs, the request is complete and an approved contract becomes SIGNED.

export const SIGNABLE = ['APPROVED', 'SIGNED', 'ACTIVE'];
const OPEN = ['ACTIVE', 'PENDING'];

export interface SignerRecord {
  id: string;
  signer_name: string;
  signer_email: string | null;
  signer_user_id: string | null;
  sign_order: number;
  status: 'PENDING' | 'NOTIFIED' | 'SIGNED' | 'DECLINED';
  signed_at: string | null;
  signature_type: 'DRAW' | 'TYPE' | null;
  signature_image: string | null;
}

export interface SignatureRequestRecord {
  id: string;
  org_id: string;
  contract_id: string;
  status: 'ACTIVE' | 'COMPLETED' | 'DECLINED' | 'CANCELLED';
  signing_mode: 'PARALLEL' | 'SEQUENTIAL';
  message: string | null;
  signers: SignerRecord[];
  created_by: string;
  created_at: string;
  completed_at: string | null;
}

export const signatureRequests = (ctx: ServiceContext) =>
  ctx.store.collection<SignatureRequestRecord>('contract_signature_requests', {
    indexes: [['contract_id', 'created_at'], ['org_id']],
  });

const RequestBody = z.object({
  signing_mode: field.oneOf(['PARALLEL', 'SEQUENTIAL']).default('PARALLEL'),
  message: field.blankless(z.string().trim().max(2000, 'is too long')),
  signers: z
    .array(
      z.object({
        signer_name: field.text(200),
        signer_email: field.blankless(field.email()),
        signer_user_id: field.blankless(field.id()),
        sign_order: z.number().int().min(1).optional(),
      }),
      { error: 'must be a list of signers' },
    )
    .min(1, 'must name at least one signer')
    .max(20, 'may name at most 20 signers'),
});
const SignBody = z.object({
  signature_image: z.string({ error: 'must be a Base64 PNG' }).min(1, 'is required').max(1_500_000),
  signature_type: field.oneOf(['DRAW', 'TYPE']),
});

const signerView = ({ signature_image: _image, ...signer }: SignerRecord) => ({
  ...signer,
  has_signature: _image !== null,
});
const requestView = ({ org_id: _org, ...request }: SignatureRequestRecord) => ({
  ...request,
  signers: [...request.signers].sort((a, b) => a.sign_order - b.sign_order).map(signerView),
});

/** The signers who may sign now: all undecided ones at once, or the first undecided in order. */
export function signersDue(request: Pick<SignatureRequestRecord, 'signing_mode' | 'signers'>) {
  const open = request.signers
    .filter((signer) => signer.status === 'PENDING' || signer.status === 'NOTIFIED')
    .sort((a, b) => a.sign_order - b.sign_order);
  return request.signing_mode === 'SEQUENTIAL' ? open.slice(0, 1) : open;
}

function tellDue(
  ctx: ServiceContext,
  request: SignatureRequestRecord,
  title: string,
): SignerRecord[] {
  const due = new Set(signersDue(request).map((signer) => signer.id));
  return request.signers.map((signer) => {
    if (!due.has(signer.id) || signer.status !== 'PENDING') return signer;
    if (
      signer.signer_user_id &&
      ctx.access.allows(request.org_id, signer.signer_user_id, 'member')
    ) {
      notify(ctx, request.org_id, signer.signer_user_id, {
        notification_type: 'contract_signature',
        title: 'Your signature is requested',
        body: title,
        severity: 'info',
        icon: 'pen-line',
        action_label: 'Open contract',
        action_tab: 'contracts',
        action_params: { contractId: request.contract_id },
      });
    }
    return { ...signer, status: 'NOTIFIED' as const };
  });
}

function signerOf(ctx: ServiceContext, orgId: string, signerId: string) {
  const request = signatureRequests(ctx)
    .where({ org_id: orgId })
    .find((one) => one.signers.some((signer) => signer.id === signerId));
  const signer = request?.signers.find((one) => one.id === signerId);
  if (!request || !signer) throw notFound('Signer not found');
  return { request, signer };
}

/** Checks that the caller may act as this signer now. */
function checkTurn(request: SignatureRequestRecord, signer: SignerRecord, userId: string): void {
  if (!OPEN.includes(request.status))
    throw badRequest(`This signature request is ${request.status.toLowerCase()}.`);
  if (signer.signer_user_id !== userId) throw forbidden('Only the named signer can sign here.');
  if (signer.status === 'SIGNED' || signer.status === 'DECLINED') {
    throw badRequest(`You have already ${signer.status === 'SIGNED' ? 'signed' : 'declined'}.`);
  }
  if (!signersDue(request).some((one) => one.id === signer.id)) {
    throw badRequest('It is not your turn to sign yet: earlier signers have to sign first.');
  }
}

export function signatureRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<IdParams>(`${BASE}/contracts/:id/signature-requests`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return {
      data: signatureRequests(ctx)
        .where({ contract_id: contract.id }, { orderBy: [['created_at', 'desc']] })
        .map(requestView),
    };
  });

  app.post<IdParams>(`${BASE}/contracts/:id/signature-requests`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const body = parseInput(RequestBody, request.body);
    if (!SIGNABLE.includes(contract.status)) {
      throw badRequest('Signatures can be requested once the contract is approved.');
    }
    const existing = signatureRequests(ctx).where({ contract_id: contract.id });
    if (existing.some((one) => OPEN.includes(one.status))) {
      throw badRequest('This contract already has an open signature request.');
    }
    for (const signer of body.signers) {
      if (signer.signer_user_id && !membershipOf(ctx, org_id, signer.signer_user_id)) {
        throw badRequest(`${signer.signer_name} is not a member of this organization.`);
      }
    }
    const sequential = body.signing_mode === 'SEQUENTIAL';
    const draft: SignatureRequestRecord = {
      id: ctx.store.newId(),
      org_id,
      contract_id: contract.id,
      status: 'ACTIVE',
      signing_mode: body.signing_mode,
      message: body.message ?? null,
      signers: body.signers.map((signer, index) => ({
        id: ctx.store.newId(),
        signer_name: signer.signer_name,
        signer_email: signer.signer_email ?? null,
        signer_user_id: signer.signer_user_id ?? null,
        sign_order: sequential ? index + 1 : 1,
        status: 'PENDING',
        signed_at: null,
        signature_type: null,
        signature_image: null,
      })),
      created_by: user_id,
      created_at: ctx.clock.iso(),
      completed_at: null,
    };
    const saved = signatureRequests(ctx).insert({
      ...draft,
      signers: tellDue(ctx, draft, contract.title),
    });
    recordEvent(ctx, contract, 'signature_requested', user_id, { signers: saved.signers.length });
    emitWebhook(ctx, org_id, 'signature.requested', {
      contract_id: contract.id,
      request_id: saved.id,
    });
    return reply.code(201).send(requestView(saved));
  });

  app.post<IdParams>(`${BASE}/signature-requests/:id/cancel`, WRITE, async (request) => {
    const found = signatureRequests(ctx).get(request.params.id);
    if (!found || found.org_id !== request.params.orgId)
      throw notFound('Signature request not found');
    if (!OPEN.includes(found.status))
      throw badRequest(`This request is already ${found.status.toLowerCase()}.`);
    return requestView(signatureRequests(ctx).update(found.id, { status: 'CANCELLED' }));
  });

  app.post<{ Params: { orgId: string; signerId: string } }>(
    `${BASE}/signers/:signerId/sign`,
    READ,
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      const body = parseInput(SignBody, request.body);
      const problem = signatureProblem(body.signature_image);
      if (problem) throw badRequest(problem);
      return ctx.store.transaction(() => {
        const { request: found, signer } = signerOf(ctx, org_id, request.params.signerId);
        checkTurn(found, signer, user_id);
        const contract = contractOf(ctx, org_id, found.contract_id);
        const now = ctx.clock.iso();
        let signers = found.signers.map((one) =>
          one.id === signer.id
            ? {
                ...one,
                status: 'SIGNED' as const,
                signed_at: now,
                signature_type: body.signature_type,
                signature_image: body.signature_image,
              }
            : one,
        );
        const complete = signers.every((one) => one.status === 'SIGNED');
        if (!complete) signers = tellDue(ctx, { ...found, signers }, contract.title);
        const saved = signatureRequests(ctx).update(found.id, {
          signers,
          ...(complete ? { status: 'COMPLETED' as const, completed_at: now } : {}),
        });
        recordEvent(ctx, contract, 'document_signed', user_id, { signer: signer.signer_name });
        if (complete) {
          emitWebhook(ctx, org_id, 'signature.completed', {
            contract_id: contract.id,
            request_id: found.id,
          });
          const latest = contracts(ctx).get(contract.id);
          if (latest?.status === 'APPROVED') moveContract(ctx, latest, 'SIGNED', user_id);
        }
        return requestView(saved);
      });
    },
  );

  app.post<{ Params: { orgId: string; signerId: string } }>(
    `${BASE}/signers/:signerId/decline`,
    READ,
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      const { request: found, signer } = signerOf(ctx, org_id, request.params.signerId);
      checkTurn(found, signer, user_id);
      const saved = signatureRequests(ctx).update(found.id, {
        status: 'DECLINED',
        signers: found.signers.map((one) =>
          one.id === signer.id ? { ...one, status: 'DECLINED' as const } : one,
        ),
      });
      const contract = contractOf(ctx, org_id, found.contract_id);
      recordEvent(ctx, contract, 'signature_declined', user_id, { signer: signer.signer_name });
      return requestView(saved);
    },
  );
}
