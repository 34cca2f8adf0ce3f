import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { BASE } from './catalogue.ts';
import { quantity, requireWholeFor, unlessBlank } from './inputs.ts';
import { addMove, requireOnHand, usableLocation } from './ledger.ts';
import {
  discrepancies,
  locations,
  nameOf,
  productOf,
  products,
  transferItems,
  transfers,
  units,
  type DiscrepancyRecord,
  type TransferRecord,
} from './records.ts';

// Transfers between locations: creating one takes the stock out of the source at once (it is in
// transit); accepting puts what arrived into the destination and logs every difference as a
// discrepancy; cancelling puts the stock back.

type OrgParams = { orgId: string };
type TransferParams = OrgParams & { transferId: string };
const TRANSFER = inOrg('pos.inventory.transfer');

const NewTransfer = z.object({
  from_location_id: field.id(),
  to_location_id: field.id(),
  notes: field.clearableText(1000),
  items: z
    .array(z.object({ product_id: field.id(), quantity: quantity() }), {
      error: 'must be a list of items',
    })
    .min(1, 'must hold at least one item')
    .max(200, 'must hold at most 200 items'),
});
const Acceptance = z.object({
  items: z
    .array(
      z.object({
        transfer_item_id: field.id(),
        quantity_received: quantity('zero-or-more'),
        reason: field.clearableText(500),
      }),
      { error: 'must be a list of items' },
    )
    .min(1, 'must hold at least one item'),
  notes: field.clearableText(1000),
});
const ListQuery = z.object({
  limit: unlessBlank(z.coerce.number({ error: 'must be a number' }).int().min(1).max(500)),
  status: unlessBlank(field.oneOf(['pending', 'completed', 'cancelled'] as const)),
});
const DiscrepancyQuery = z.object({
  status: unlessBlank(field.oneOf(['unresolved', 'resolved'] as const)),
});

function transferOf(ctx: ServiceContext, orgId: string, transferId: string): TransferRecord {
  const transfer = transfers(ctx).get(transferId);
  if (!transfer || transfer.org_id !== orgId) {
    throw notFound('No transfer of this organization has this id.');
  }
  return transfer;
}

function transferView(ctx: ServiceContext, transfer: TransferRecord) {
  return {
    id: transfer.id,
    from_location_id: transfer.from_location_id,
    from_location_name: locations(ctx).get(transfer.from_location_id)?.name ?? null,
    to_location_id: transfer.to_location_id,
    to_location_name: locations(ctx).get(transfer.to_location_id)?.name ?? null,
    status: transfer.status,
    notes: transfer.notes,
    created_at: transfer.created_at,
    created_by: transfer.created_by,
    created_by_name: nameOf(ctx, transfer.created_by),
    completed_at: transfer.completed_at,
    item_count: transferItems(ctx).count({ transfer_id: transfer.id }),
  };
}

function discrepancyView(ctx: ServiceContext, entry: DiscrepancyRecord) {
  return {
    id: entry.id,
    transfer_id: entry.transfer_id,
    product_id: entry.product_id,
    product_name: products(ctx).get(entry.product_id)?.name ?? '',
    quantity_sent: units(entry.sent_milli),
    quantity_received: units(entry.received_milli),
    discrepancy: units(entry.received_milli - entry.sent_milli),
    reason: entry.reason,
    status: entry.status,
    created_at: entry.created_at,
    resolved_at: entry.resolved_at,
    resolved_by: entry.resolved_by,
    resolved_by_name: nameOf(ctx, entry.resolved_by),
    resolution_notes: entry.resolution_notes,
    transfer: (() => {
      const transfer = transfers(ctx).get(entry.transfer_id);
      return transfer ? transferView(ctx, transfer) : null;
    })(),
  };
}

export function transferRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<{ Params: OrgParams }>(
    `${BASE}/inventory/transfers`,
    TRANSFER,
    async (request, reply) => {
      const body = parseInput(NewTransfer, request.body);
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      if (body.from_location_id === body.to_location_id) {
        throw badRequest('Source and destination must be different.');
      }
      const from = usableLocation(ctx, orgId, userId, body.from_location_id, 'from_location_id');
      const to = usableLocation(ctx, orgId, userId, body.to_location_id, 'to_location_id');
      const wanted = new Map<string, number>();
      body.items.forEach((item, index) => {
        const product = productOf(ctx, orgId, item.product_id);
        requireWholeFor(product.unit, item.quantity, `items[${index}].quantity`, product.name);
        wanted.set(product.id, (wanted.get(product.id) ?? 0) + item.quantity);
      });
      requireOnHand(ctx, orgId, from, wanted);
      const now = ctx.clock.iso();
      const transfer = ctx.store.transaction(() => {
        const created = transfers(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          from_location_id: from.id,
          to_location_id: to.id,
          status: 'pending',
          notes: body.notes || null,
          created_by: userId,
          created_at: now,
          completed_at: null,
        });
        for (const [productId, milli] of wanted) {
          transferItems(ctx).insert({
            id: ctx.store.newId(),
            org_id: orgId,
            transfer_id: created.id,
            product_id: productId,
            quantity_milli: milli,
            created_at: now,
          });
          addMove(ctx, {
            org_id: orgId,
            location_id: from.id,
            product_id: productId,
            tx_type: 'stock_out',
            quantity_milli: milli,
            reference_type: 'transfer',
            reference_id: created.id,
            created_by: userId,
            notes: `Transfer to ${to.name}`,
            created_at: now,
          });
        }
        return created;
      });
      return reply.code(201).send(transferView(ctx, transfer));
    },
  );

  app.get<{ Params: OrgParams }>(`${BASE}/inventory/transfers`, TRANSFER, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const found = transfers(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: [['created_at', 'desc']] })
      .filter((transfer) => !query.status || transfer.status === query.status);
    return {
      transfers: found.slice(0, query.limit ?? 100).map((transfer) => transferView(ctx, transfer)),
      total: found.length,
    };
  });

  app.get<{ Params: OrgParams }>(
    `${BASE}/inventory/transfers/discrepancies`,
    TRANSFER,
    async (request) => {
      const query = parseInput(DiscrepancyQuery, request.query, 'query');
      return {
        discrepancies: discrepancies(ctx)
          .where(
            { org_id: currentMembership(request).org_id },
            { orderBy: [['created_at', 'desc']] },
          )
          .filter((entry) => !query.status || entry.status === query.status)
          .map((entry) => discrepancyView(ctx, entry)),
      };
    },
  );

  app.get<{ Params: TransferParams }>(
    `${BASE}/inventory/transfers/:transferId`,
    TRANSFER,
    async (request) => {
      const transfer = transferOf(
        ctx,
        currentMembership(request).org_id,
        request.params.transferId,
      );
      return {
        transfer: transferView(ctx, transfer),
        items: transferItems(ctx)
          .where({ transfer_id: transfer.id })
          .map((item) => ({
            id: item.id,
            product_id: item.product_id,
            product_name: products(ctx).get(item.product_id)?.name ?? '',
            quantity: units(item.quantity_milli),
          })),
      };
    },
  );

  app.post<{ Params: TransferParams }>(
    `${BASE}/inventory/transfers/:transferId/accept`,
    TRANSFER,
    async (request) => {
      const body = parseInput(Acceptance, request.body);
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const transfer = transferOf(ctx, orgId, request.params.transferId);
      if (transfer.status !== 'pending')
        throw conflict(`This transfer is already ${transfer.status}.`);
      usableLocation(ctx, orgId, userId, transfer.to_location_id, 'to_location_id');
      const items = transferItems(ctx).where({ transfer_id: transfer.id });
      const received = new Map(body.items.map((entry) => [entry.transfer_item_id, entry]));
      for (const [index, entry] of body.items.entries()) {
        const item = items.find((candidate) => candidate.id === entry.transfer_item_id);
        if (!item) {
          throw badRequest(
            `The field "items[${index}].transfer_item_id" names no item of this transfer.`,
          );
        }
        const product = productOf(ctx, orgId, item.product_id);
        requireWholeFor(
          product.unit,
          entry.quantity_received,
          `items[${index}].quantity_received`,
          product.name,
        );
      }
      const missing = items.find((item) => !received.has(item.id));
      if (missing) {
        const name = products(ctx).get(missing.product_id)?.name ?? 'an item';
        throw badRequest(`Say how much of ${name} arrived.`);
      }
      const now = ctx.clock.iso();
      const done = ctx.store.transaction(() => {
        for (const item of items) {
          const entry = received.get(item.id);
          const milli = entry?.quantity_received ?? item.quantity_milli;
          if (milli > 0) {
            addMove(ctx, {
              org_id: orgId,
              location_id: transfer.to_location_id,
              product_id: item.product_id,
              tx_type: 'stock_in',
              quantity_milli: milli,
              reference_type: 'transfer',
              reference_id: transfer.id,
              created_by: userId,
              notes: body.notes || null,
              created_at: now,
            });
          }
          if (milli !== item.quantity_milli) {
            discrepancies(ctx).insert({
              id: ctx.store.newId(),
              org_id: orgId,
              transfer_id: transfer.id,
              product_id: item.product_id,
              sent_milli: item.quantity_milli,
              received_milli: milli,
              reason: entry?.reason || null,
              status: 'unresolved',
              created_at: now,
              resolved_at: null,
              resolved_by: null,
              resolution_notes: null,
            });
          }
        }
        return transfers(ctx).update(transfer.id, {
          status: 'completed',
          completed_at: now,
          notes: body.notes
            ? [transfer.notes, body.notes].filter(Boolean).join('\n')
            : transfer.notes,
        });
      });
      return transferView(ctx, done);
    },
  );

  app.post<{ Params: TransferParams }>(
    `${BASE}/inventory/transfers/:transferId/cancel`,
    TRANSFER,
    async (request) => {
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const transfer = transferOf(ctx, orgId, request.params.transferId);
      if (transfer.status !== 'pending')
        throw conflict(`This transfer is already ${transfer.status}.`);
      const done = ctx.store.transaction(() => {
        for (const item of transferItems(ctx).where({ transfer_id: transfer.id })) {
          addMove(ctx, {
            org_id: orgId,
            location_id: transfer.from_location_id,
            product_id: item.product_id,
            tx_type: 'stock_in',
            quantity_milli: item.quantity_milli,
            reference_type: 'transfer',
            reference_id: transfer.id,
            created_by: userId,
            notes: 'Transfer cancelled',
          });
        }
        return transfers(ctx).update(transfer.id, {
          status: 'cancelled',
          completed_at: ctx.clock.iso(),
        });
      });
      return transferView(ctx, done);
    },
  );

  app.post<{ Params: TransferParams & { discrepancyId: string } }>(
    `${BASE}/inventory/transfers/:transferId/discrepancies/:discrepancyId/resolve`,
    TRANSFER,
    async (request) => {
      const body = parseInput(z.object({ notes: field.clearableText(1000) }), request.body);
      const { org_id: orgId, user_id: userId } = currentMembership(request);
      const entry = discrepancies(ctx).get(request.params.discrepancyId);
      if (!entry || entry.org_id !== orgId || entry.transfer_id !== request.params.transferId) {
        throw notFound('No discrepancy of this transfer has this id.');
      }
      if (entry.status === 'resolved') throw conflict('This discrepancy is already resolved.');
      return discrepancyView(
        ctx,
        discrepancies(ctx).update(entry.id, {
          status: 'resolved',
          resolved_at: ctx.clock.iso(),
          resolved_by: userId,
          resolution_notes: body.notes || null,
        }),
      );
    },
  );
}
