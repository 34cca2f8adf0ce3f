import type { ServiceContext } from '../../core/context.ts';
import { creditPackage } from './credits.ts';
import {
  DAY_MS,
  PACKAGES,
  TELECOMS,
  carrierOf,
  messages,
  purchases,
  senderIds,
  type MessageRecord,
} from './records.ts';
import { countSegments } from './segments.ts';

// The demo SMS account of Acme: a Standard package bought five days ago, the approved sender ID
// "ACME", a rejected "ACMEDEALS" and a pending "ACMELOG", and about sixty messages over the last
// week: single notices and two bulk sends (a delivery round and a price notice), a few of them
// to numbers the network refuses.

const PEOPLE: [string, string][] = [
  ['255712345678', 'Juma'],
  ['255754900321', 'Rehema'],
  ['255687112233', 'Salim'],
  ['255713220044', 'Zuhura'],
  ['255765443322', 'Baraka'],
  ['255622118899', 'Neema'],
  ['255784556677', 'Hamisi'],
  ['255700123456', 'Old line'],
  ['255746332211', 'Faraji'],
  ['255658990011', 'Mwanaisha'],
  ['255719887766', 'Idd'],
  ['255753667788', 'Tatu'],
];

const SINGLES = [
  'Your order #{n} is ready for pickup at the Ubungo depot.',
  'Reminder: the truck leaves for Arusha at 06:00 tomorrow.',
  'Payment received, thank you. Ref {n}.',
  'Your delivery is on the way and should arrive before 17:00.',
  'Karibu Acme Logistics! Reply STOP to opt out.',
];

export function seedDemoSms(ctx: ServiceContext, orgId: string, ownerId: string): void {
  const now = ctx.clock.now();
  const at = (ms: number) => new Date(ms).toISOString();
  const standard = PACKAGES.find((pack) => pack.id === 'standard');
  if (!standard) return;
  ctx.store.transaction(() => {
    const bought = creditPackage(ctx, orgId, standard, ownerId, null);
    purchases(ctx).update(bought.id, {
      created_at: at(now - 5 * DAY_MS),
      expires_at: at(now + 25 * DAY_MS),
    });

    const request = (name: string, status: 'approved' | 'rejected' | 'pending', daysAgo: number) =>
      senderIds(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        sender_name: name,
        justification:
          status === 'rejected'
            ? 'Promotions to our customers about weekly deals.'
            : 'Delivery notices and reminders to Acme Logistics customers.',
        status,
        telecoms: status === 'approved' ? [...TELECOMS] : [],
        review_note:
          status === 'rejected'
            ? 'Promotional sender IDs need the trade licence attached; please resubmit.'
            : null,
        requested_by: ownerId,
        created_at: at(now - daysAgo * DAY_MS),
        reviewed_at: status === 'pending' ? null : at(now - (daysAgo - 1) * DAY_MS),
      });
    request('ACME', 'approved', 20);
    request('ACMEDEALS', 'rejected', 10);
    request('ACMELOG', 'pending', 1);

    let used = 0;
    const add = (
      person: [string, string],
      text: string,
      createdMs: number,
      batchId: string | null,
    ): void => {
      const [recipient] = person;
      const segments = countSegments(text).segments;
      used += segments;
      const failed = recipient.startsWith('255700');
      const record: MessageRecord = {
        id: ctx.store.newId(),
        org_id: orgId,
        recipient,
        message: text,
        sender_id: 'ACME',
        status: failed ? 'failed' : 'delivered',
        carrier: carrierOf(recipient),
        provider_ref: `FUL-DEMO${String(createdMs).slice(-6)}${recipient.slice(-3)}`,
        batch_id: batchId,
        segments,
        units: segments,
        failure_reason: failed ? 'The network did not deliver the message.' : null,
        created_by: ownerId,
        created_at: at(createdMs),
        sent_at: at(createdMs + 4000),
      };
      messages(ctx).insert(record);
    };

    // Singles: about five a day over the last week, the latest an hour ago.
    let n = 0;
    for (let day = 6; day >= 0; day -= 1) {
      for (let slot = 0; slot < 5; slot += 1) {
        n += 1;
        const person = PEOPLE[(n * 5) % PEOPLE.length] ?? PEOPLE[0];
        const text = (SINGLES[n % SINGLES.length] ?? '').replace('{n}', String(1000 + n));
        const ms = now - day * DAY_MS - (slot + 1) * 60 * 60 * 1000;
        if (person) add(person, text, ms, null);
      }
    }
    const batch = (daysAgo: number, template: (name: string) => string, count: number) => {
      const batchId = ctx.store.newId();
      const start = now - daysAgo * DAY_MS - 3 * 60 * 60 * 1000;
      PEOPLE.slice(0, count).forEach((person, index) => {
        add(person, template(person[1]), start + index * 1000, batchId);
      });
    };
    batch(4, (name) => `Hello ${name}, your delivery round is confirmed for Friday.`, 12);
    batch(
      2,
      (name) =>
        `Dear ${name}, from 1st next month our Dar es Salaam to Mwanza rates change. Call 0800 110 110 for the new price list, or reply INFO and we will send it to you.`,
      12,
    );
    purchases(ctx).update(bought.id, { used });
  });
}
