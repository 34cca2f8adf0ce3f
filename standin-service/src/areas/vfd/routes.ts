import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, conflict, notFound, parseInput } from '../../core/errors.ts';
import { receiveFile } from '../../core/files.ts';
import { workbookOf, workbookName } from './export.ts';
import {
  CreateReturnBody,
  ListReturnsQuery,
  ScanBody,
  StoreReceiptBody,
  type StoreReceiptInput,
} from './inputs.ts';
import { MAX_PICTURE_BYTES, decodePicture, lookUpReceipt } from './lookup.ts';
import {
  AMOUNT_FIELDS,
  TEXT_FIELDS,
  duplicateMessage,
  receiptKey,
  receiptView,
  receipts,
  returnView,
  returns,
  type ReceiptFields,
  type ReceiptRecord,
  type ReturnRecord,
} from './records.ts';

const BASE = '/orgs/:orgId';
type OrgParams = { orgId: string };
type ReturnParams = OrgParams & { returnId: string };
type ReceiptParams = OrgParams & { receiptId: string };

const member = inOrg('member');

export function requireReturn(ctx: ServiceContext, orgId: string, id: string): ReturnRecord {
  const found = returns(ctx).get(id);
  if (!found || found.org_id !== orgId)
    throw notFound('No VAT return of this organization has this id.');
  return found;
}

function requireReceipt(ctx: ServiceContext, orgId: string, id: string): ReceiptRecord {
  const found = receipts(ctx).get(id);
  if (!found || found.org_id !== orgId)
    throw notFound('No receipt of this organization has this id.');
  return found;
}

function refuseIfLocked(record: ReturnRecord, doing: string): void {
  if (record.locked) throw conflict(`The VAT return "${record.name}" is locked: ${doing}.`);
}

const isDuplicate = (ctx: ServiceContext, sessionId: string, fields: ReceiptFields): boolean =>
  receipts(ctx).first({ session_id: sessionId, receipt_key: receiptKey(fields) }) !== undefined;

/** The receipt fields of a store request: texts that are not blank and amounts that are set. */
function fieldsOf(input: StoreReceiptInput): ReceiptFields {
  const fields: ReceiptFields = { items: [] };
  for (const name of TEXT_FIELDS) {
    const value = input[name];
    if (value !== undefined && value !== '') fields[name] = value;
  }
  for (const name of AMOUNT_FIELDS) {
    const value = input[name];
    if (value !== undefined) fields[name] = value;
  }
  fields.items = input.items.map((item, index) => ({
    id: String(index + 1),
    description: item.description,
    qty: item.qty,
    amount: item.amount,
  }));
  return fields;
}

/** Adds a receipt to a return, refusing a locked return and a second copy of a receipt. */
function storeReceipt(
  ctx: ServiceContext,
  record: ReturnRecord,
  fields: ReceiptFields,
  userId: string,
  synced: boolean,
): ReceiptRecord {
  return ctx.store.transaction(() => {
    refuseIfLocked(record, 'receipts can no longer be added');
    if (isDuplicate(ctx, record.id, fields)) throw conflict(duplicateMessage(fields));
    return receipts(ctx).insert({
      ...fields,
      id: ctx.store.newId(),
      org_id: record.org_id,
      session_id: record.id,
      synced,
      receipt_key: receiptKey(fields),
      created_by: userId,
      created_at: ctx.clock.iso(),
    });
  });
}

/** The decoder's failures read as the receipt service words them: `{ detail }`. */
async function answerDecode(
  request: FastifyRequest<{ Params: OrgParams }>,
  reply: FastifyReply,
): Promise<FastifyReply> {
  try {
    const file = await receiveFile(request, { maxBytes: MAX_PICTURE_BYTES });
    return await reply.send({ qr_data: decodePicture(file.bytes, file.mimeType) });
  } catch (error) {
    if (!(error instanceof HttpError)) throw error;
    const detail =
      error.statusCode === 413 ? 'The picture is larger than the 10 MB limit.' : error.message;
    return reply.code(error.statusCode).send({ detail });
  }
}

export function vfdRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<{ Params: OrgParams }>(`${BASE}/return-sessions`, member, async (request, reply) => {
    const body = parseInput(CreateReturnBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const now = ctx.clock.iso();
    const created = returns(ctx).insert({
      id: ctx.store.newId(),
      org_id,
      ...body,
      status: 'DRAFT',
      locked: false,
      created_by: user_id,
      created_at: now,
      updated_at: now,
    });
    return reply.code(201).send(returnView(created));
  });

  // Newest first.
  app.get<{ Params: OrgParams }>(`${BASE}/return-sessions`, member, async (request) => {
    const query = parseInput(ListReturnsQuery, request.query, 'query');
    const search = query.search?.toLowerCase();
    const matching = returns(ctx)
      .where(
        {
          org_id: request.params.orgId,
          ...(query.status ? { status: query.status } : {}),
          ...(query.return_session_type ? { return_session_type: query.return_session_type } : {}),
        },
        { orderBy: [['created_at', 'desc']] },
      )
      .filter((record) => !search || record.name.toLowerCase().includes(search));
    const offset = query.offset ?? 0;
    const shown = matching.slice(
      offset,
      query.limit === undefined ? undefined : offset + query.limit,
    );
    return { sessions: shown.map(returnView), total: matching.length };
  });

  app.get<{ Params: ReturnParams }>(`${BASE}/return-sessions/:returnId`, member, async (request) =>
    returnView(requireReturn(ctx, request.params.orgId, request.params.returnId)),
  );

  app.delete<{ Params: ReturnParams }>(
    `${BASE}/return-sessions/:returnId`,
    member,
    async (request, reply) => {
      const record = requireReturn(ctx, request.params.orgId, request.params.returnId);
      refuseIfLocked(record, 'it can no longer be deleted');
      ctx.store.transaction(() => {
        receipts(ctx).deleteWhere({ session_id: record.id });
        returns(ctx).delete(record.id);
      });
      return reply.code(204).send();
    },
  );

  app.get<{ Params: ReturnParams }>(
    `${BASE}/return-sessions/:returnId/receipts`,
    member,
    async (request) => {
      const record = requireReturn(ctx, request.params.orgId, request.params.returnId);
      const list = receipts(ctx).where(
        { session_id: record.id },
        { orderBy: [['created_at', 'desc']] },
      );
      return { receipts: list.map(receiptView), total: list.length };
    },
  );

  app.get<{ Params: ReturnParams }>(
    `${BASE}/return-sessions/:returnId/export`,
    member,
    async (request, reply) => {
      const record = requireReturn(ctx, request.params.orgId, request.params.returnId);
      const list = receipts(ctx).where(
        { session_id: record.id },
        { orderBy: [['created_at', 'asc']] },
      );
      const bytes = await workbookOf(record, list);
      return reply
        .header('Content-Type', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet')
        .header('Content-Disposition', `attachment; filename="${workbookName(record)}"`)
        .header('Cache-Control', 'private, no-store')
        .send(bytes);
    },
  );

  // Looks the scanned code up; a preview only reports whether the return holds it already.
  app.post<{ Params: OrgParams }>(`${BASE}/receipts/scan`, member, async (request, reply) => {
    const body = parseInput(ScanBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const record = requireReturn(ctx, org_id, body.session_id);
    const fields = lookUpReceipt(body.qr_data);
    if (body.preview) {
      return { data: { ...fields, is_duplicate: isDuplicate(ctx, record.id, fields) } };
    }
    const stored = storeReceipt(ctx, record, fields, user_id, true);
    return reply.code(201).send({ data: receiptView(stored) });
  });

  app.post<{ Params: OrgParams }>(`${BASE}/receipts`, member, async (request, reply) => {
    const body = parseInput(StoreReceiptBody, request.body);
    const { org_id, user_id } = currentMembership(request);
    const record = requireReturn(ctx, org_id, body.session_id);
    const stored = storeReceipt(ctx, record, fieldsOf(body), user_id, body.synced);
    return reply.code(201).send(receiptView(stored));
  });

  app.get<{ Params: ReceiptParams }>(`${BASE}/receipts/:receiptId`, member, async (request) =>
    receiptView(requireReceipt(ctx, request.params.orgId, request.params.receiptId)),
  );

  app.delete<{ Params: ReceiptParams }>(
    `${BASE}/receipts/:receiptId`,
    member,
    async (request, reply) => {
      const found = requireReceipt(ctx, request.params.orgId, request.params.receiptId);
      const record = requireReturn(ctx, found.org_id, found.session_id);
      refuseIfLocked(record, 'receipts can no longer be deleted');
      receipts(ctx).delete(found.id);
      return reply.code(204).send();
    },
  );

  app.put<{ Params: ReceiptParams }>(
    `${BASE}/receipts/:receiptId/sync`,
    member,
    async (request) => {
      const found = requireReceipt(ctx, request.params.orgId, request.params.receiptId);
      return receiptView(receipts(ctx).update(found.id, { synced: true }));
    },
  );

  app.post<{ Params: OrgParams }>(`${BASE}/receipts/decode-qr`, member, answerDecode);

  app.get<{ Params: OrgParams }>(`${BASE}/analytics/dashboard`, member, async (request) =>
    dashboardOf(ctx, request.params.orgId),
  );
}

const money = (value: number | undefined): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;
const round2 = (value: number): number => Math.round(value * 100) / 100;

function dashboardOf(ctx: ServiceContext, orgId: string) {
  const all = receipts(ctx).where({ org_id: orgId });
  const sessions = returns(ctx).where({ org_id: orgId });
  const byStatus: Record<string, number> = {};
  for (const session of sessions) byStatus[session.status] = (byStatus[session.status] ?? 0) + 1;
  const synced = all.filter((receipt) => receipt.synced).length;
  return {
    total_incl_tax: round2(all.reduce((sum, r) => sum + money(r.total_incl_of_tax), 0)),
    total_excl_tax: round2(all.reduce((sum, r) => sum + money(r.total_excl_of_tax), 0)),
    total_tax_collected: round2(all.reduce((sum, r) => sum + money(r.total_tax), 0)),
    total_receipts: all.length,
    synced_receipts: synced,
    unsynced_receipts: all.length - synced,
    total_sessions: sessions.length,
    sessions_by_status: byStatus,
  };
}
