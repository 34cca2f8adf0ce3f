import type { ServiceContext } from '../../core/context.ts';

// The SMS records of each organisation: messages, bulk batches, bought credits, sender-ID
// requests, and the delivery behaviour of this stand-in (which numbers fail, how long delivery
// takes), which tests change through the control interface.

export type MessageStatus = 'pending' | 'sent' | 'delivered' | 'failed';
export const MESSAGE_STATUSES = ['pending', 'sent', 'delivered', 'failed'] as const;

export interface MessageRecord {
  id: string;
  org_id: string;
  recipient: string;
  message: string;
  sender_id: string | null;
  status: MessageStatus;
  carrier: string | null;
  provider_ref: string | null;
  batch_id: string | null;
  segments: number;
  /** Units taken from the balance for this message. */
  units: number;
  failure_reason: string | null;
  created_by: string;
  created_at: string;
  sent_at: string | null;
}

export interface PurchaseRecord {
  id: string;
  org_id: string;
  package_id: string;
  package_name: string;
  units: number;
  used: number;
  price: number;
  /** The payment that bought it; null for credits given by the demo. */
  payment_reference: string | null;
  purchased_by: string;
  created_at: string;
  expires_at: string;
}

export type SenderIdStatus = 'pending' | 'approved' | 'rejected';

export interface SenderIdRecord {
  id: string;
  org_id: string;
  sender_name: string;
  justification: string;
  status: SenderIdStatus;
  telecoms: string[];
  review_note: string | null;
  requested_by: string;
  created_at: string;
  reviewed_at: string | null;
}

export interface DeliverySettings {
  id: 'delivery';
  /** Numbers starting with this are refused by the network (digits, no plus sign). */
  failing_prefix: string;
  /** Milliseconds after sending at which pending messages settle. */
  settle_after_ms: number;
}

export interface PackageRecord {
  id: string;
  name: string;
  sms_units: number;
  price: number;
  price_per_sms: number;
}

const pkg = (id: string, name: string, units: number, price: number): PackageRecord => ({
  id,
  name,
  sms_units: units,
  price,
  price_per_sms: Math.round((price / units) * 100) / 100,
});

export const PACKAGES: readonly PackageRecord[] = [
  pkg('starter', 'Starter', 500, 15_000),
  pkg('basic', 'Basic', 2_000, 56_000),
  pkg('standard', 'Standard', 5_000, 125_000),
  pkg('premium', 'Premium', 20_000, 440_000),
  pkg('gold', 'Gold', 50_000, 1_000_000),
];

export const VALIDITY_DAYS = 30;
export const DAY_MS = 24 * 60 * 60 * 1000;
/** Most recipients one bulk call takes. */
export const MAX_BULK_RECIPIENTS = 10_000;
/** Most parts one message may take. */
export const MAX_SEGMENTS = 10;
export const TELECOMS = ['Vodacom', 'Airtel', 'Tigo', 'Halotel', 'TTCL'] as const;

export const messages = (ctx: ServiceContext) =>
  ctx.store.collection<MessageRecord>('sms_messages', {
    indexes: [['org_id', 'created_at'], ['org_id', 'status'], ['batch_id']],
  });

export const purchases = (ctx: ServiceContext) =>
  ctx.store.collection<PurchaseRecord>('sms_purchases', {
    indexes: [['org_id', 'expires_at']],
    unique: [
      {
        fields: ['payment_reference'],
        message: 'This payment has already bought SMS credits.',
      },
    ],
  });

export const senderIds = (ctx: ServiceContext) =>
  ctx.store.collection<SenderIdRecord>('sms_sender_ids', {
    indexes: [['org_id', 'created_at']],
  });

const settingsCollection = (ctx: ServiceContext) =>
  ctx.store.collection<DeliverySettings>('sms_settings');

export const DEFAULT_DELIVERY: DeliverySettings = {
  id: 'delivery',
  failing_prefix: '255700',
  settle_after_ms: 3000,
};

export function deliverySettings(ctx: ServiceContext): DeliverySettings {
  return settingsCollection(ctx).get('delivery') ?? { ...DEFAULT_DELIVERY };
}

export function saveDeliverySettings(
  ctx: ServiceContext,
  change: Partial<Omit<DeliverySettings, 'id'>>,
): DeliverySettings {
  return settingsCollection(ctx).put({ ...deliverySettings(ctx), ...change, id: 'delivery' });
}

const CARRIER_PREFIXES: [string, string][] = [
  ['25574', 'Vodacom'],
  ['25575', 'Vodacom'],
  ['25576', 'Vodacom'],
  ['25568', 'Airtel'],
  ['25569', 'Airtel'],
  ['25578', 'Airtel'],
  ['25565', 'Tigo'],
  ['25567', 'Tigo'],
  ['25571', 'Tigo'],
  ['25561', 'Halotel'],
  ['25562', 'Halotel'],
  ['25573', 'TTCL'],
];

/** The network of a Tanzanian mobile number; null for numbers of other countries. */
export function carrierOf(recipient: string): string | null {
  return CARRIER_PREFIXES.find(([prefix]) => recipient.startsWith(prefix))?.[1] ?? null;
}

/** Phone numbers are kept as digits only: 9 to 15 of them (E.164 without the plus sign). */
export function normalisedNumber(raw: string): string | null {
  const digits = raw.replace(/\D/g, '');
  return digits.length >= 9 && digits.length <= 15 ? digits : null;
}

export function messageView(record: MessageRecord) {
  return {
    id: record.id,
    recipient: record.recipient,
    message: record.message,
    sender_id: record.sender_id,
    status: record.status,
    carrier: record.carrier,
    provider_ref: record.provider_ref,
    batch_id: record.batch_id,
    segments: record.segments,
    units: record.units,
    failure_reason: record.failure_reason,
    created_at: record.created_at,
    sent_at: record.sent_at,
  };
}

export function senderIdView(record: SenderIdRecord) {
  return {
    id: record.id,
    sender_name: record.sender_name,
    justification: record.justification,
    status: record.status,
    telecoms: record.telecoms,
    review_note: record.review_note,
    created_at: record.created_at,
    reviewed_at: record.reviewed_at,
  };
}

/** The names of the organisation's approved sender IDs, oldest request first. */
export function approvedSenderNames(ctx: ServiceContext, orgId: string): string[] {
  return senderIds(ctx)
    .where({ org_id: orgId, status: 'approved' }, { orderBy: ['created_at'] })
    .map((record) => record.sender_name);
}
