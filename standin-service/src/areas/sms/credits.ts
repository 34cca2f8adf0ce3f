import type { FastifyInstance } from 'fastify';
import { inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest } from '../../core/errors.ts';
import { members } from '../organizations.ts';
import { onPaymentCompleted, type PaymentRecord } from '../payments.ts';
import {
  DAY_MS,
  PACKAGES,
  VALIDITY_DAYS,
  purchases,
  type PackageRecord,
  type PurchaseRecord,
} from './records.ts';

// Prepaid SMS credits: packages bought through the payments service, each valid for 30 days.
// Sending takes units from the purchase that expires first.

const BASE = '/sms/orgs/:orgId';
type OrgParams = { Params: { orgId: string } };

/** The purchases still usable now (not expired, units left), soonest expiry first. */
export function activePurchases(ctx: ServiceContext, orgId: string): PurchaseRecord[] {
  return purchases(ctx)
    .where({ org_id: orgId, expires_at: { gt: ctx.clock.iso() } }, { orderBy: ['expires_at'] })
    .filter((purchase) => purchase.used < purchase.units);
}

export function balanceOf(ctx: ServiceContext, orgId: string) {
  const active = activePurchases(ctx, orgId);
  const total = active.reduce((sum, purchase) => sum + purchase.units, 0);
  const used = active.reduce((sum, purchase) => sum + purchase.used, 0);
  return {
    available_units: total - used,
    used_units: used,
    total_units: total,
    active_purchases: active.map((purchase) => ({
      id: purchase.id,
      package_name: purchase.package_name,
      units: purchase.units,
      used_units: purchase.used,
      purchased_at: purchase.created_at,
      expires_at: purchase.expires_at,
    })),
  };
}

const unitsWord = (count: number) => `${String(count)} unit${count === 1 ? '' : 's'}`;

/**
 * Takes `units` from the balance, soonest-expiring purchase first; refuses the whole amount when
 * the balance is short. Call inside the transaction that records what was sent.
 */
export function takeUnits(ctx: ServiceContext, orgId: string, units: number): void {
  const active = activePurchases(ctx, orgId);
  const available = active.reduce((sum, purchase) => sum + purchase.units - purchase.used, 0);
  if (units > available) {
    throw badRequest(
      `Insufficient SMS balance: this send needs ${unitsWord(units)} but only ${unitsWord(available)} ${available === 1 ? 'is' : 'are'} available. Top up to send it.`,
    );
  }
  let left = units;
  for (const purchase of active) {
    if (left === 0) break;
    const take = Math.min(left, purchase.units - purchase.used);
    purchases(ctx).update(purchase.id, { used: purchase.used + take });
    left -= take;
  }
}

export function creditPackage(
  ctx: ServiceContext,
  orgId: string,
  pack: PackageRecord,
  by: string,
  paymentReference: string | null,
): PurchaseRecord {
  const now = ctx.clock.now();
  return purchases(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    package_id: pack.id,
    package_name: pack.name,
    units: pack.sms_units,
    used: 0,
    price: pack.price,
    payment_reference: paymentReference,
    purchased_by: by,
    created_at: new Date(now).toISOString(),
    expires_at: new Date(now + VALIDITY_DAYS * DAY_MS).toISOString(),
  });
}

/**
 * A completed payment tagged for SMS credits buys its package for the organisation named in it,
 * only when the payer is a member there and the amount is the package's price.
 */
function creditPaidPackage(ctx: ServiceContext, payment: PaymentRecord): void {
  const { module, package_id: packageId, org_id: orgId } = payment.metadata;
  if (module !== 'sms') return;
  const pack = PACKAGES.find((candidate) => candidate.id === packageId);
  if (typeof orgId !== 'string' || !pack) {
    console.warn(
      `[standin] SMS payment ${payment.reference} names no known package or organisation.`,
    );
    return;
  }
  if (!members(ctx).first({ org_id: orgId, user_id: payment.user_id })) {
    console.warn(`[standin] SMS payment ${payment.reference} was made by a non-member; no credit.`);
    return;
  }
  if (payment.amount !== pack.price) {
    console.warn(`[standin] SMS payment ${payment.reference} does not match the package price.`);
    return;
  }
  if (purchases(ctx).first({ payment_reference: payment.reference })) return;
  creditPackage(ctx, orgId, pack, payment.user_id, payment.reference);
}

let listening = false;

/** The listener gets each service's context, so one registration serves every service. */
export function setupCredits(): void {
  if (listening) return;
  listening = true;
  onPaymentCompleted(creditPaidPackage);
}

export function creditRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<OrgParams>(`${BASE}/credits/packages`, inOrg('member'), async () => PACKAGES);
  app.get<OrgParams>(`${BASE}/credits/balance`, inOrg('member'), async (request) =>
    balanceOf(ctx, request.params.orgId),
  );
}
