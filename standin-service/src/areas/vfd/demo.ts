import type { ServiceContext } from '../../core/context.ts';
import { KNOWN_CODES, lookUpReceipt } from './lookup.ts';
import { receiptKey, receipts, returns, type ReturnRecord } from './records.ts';

// The demo VAT returns of Acme: last month's return, submitted and locked, with one receipt, and
// this month's draft with two receipts, one of them not yet confirmed with the authority.

const pad = (value: number): string => String(value).padStart(2, '0');
const MONTHS = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];

function monthPeriod(year: number, month: number) {
  const last = new Date(year, month + 1, 0).getDate();
  return {
    name: `${MONTHS[month] ?? ''} ${year} VAT Return`,
    start_date: `${year}-${pad(month + 1)}-01`,
    end_date: `${year}-${pad(month + 1)}-${pad(last)}`,
  };
}

export function seedDemoVfd(ctx: ServiceContext, orgId: string, ownerId: string): void {
  const today = ctx.clock.date();
  const now = ctx.clock.iso();
  const lastMonth = new Date(today.getFullYear(), today.getMonth() - 1, 1);
  ctx.store.transaction(() => {
    const add = (
      period: ReturnType<typeof monthPeriod>,
      status: ReturnRecord['status'],
      locked: boolean,
      codes: [string | undefined, boolean][],
    ) => {
      const record = returns(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        ...period,
        return_session_type: 'LOCAL',
        status,
        locked,
        created_by: ownerId,
        created_at: now,
        updated_at: now,
      });
      for (const [code, synced] of codes) {
        if (code === undefined) continue;
        const fields = lookUpReceipt(code);
        receipts(ctx).insert({
          ...fields,
          id: ctx.store.newId(),
          org_id: orgId,
          session_id: record.id,
          synced,
          receipt_key: receiptKey(fields),
          created_by: ownerId,
          created_at: now,
        });
      }
    };
    add(monthPeriod(lastMonth.getFullYear(), lastMonth.getMonth()), 'SUBMITTED', true, [
      [KNOWN_CODES[3], true],
    ]);
    add(monthPeriod(today.getFullYear(), today.getMonth()), 'DRAFT', false, [
      [KNOWN_CODES[0], true],
      [KNOWN_CODES[2], false],
    ]);
  });
}
