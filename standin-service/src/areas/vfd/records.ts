import type { ServiceContext } from '../../core/context.ts';

// The stored shapes of the receipt scanner: VAT returns ("return sessions") of an organisation
// and the fiscal receipts collected into them.

export const RETURN_TYPES = ['LOCAL', 'TANSAD', 'GOVERNMENT'] as const;
export const RETURN_STATUSES = ['DRAFT', 'SUBMITTED', 'APPROVED', 'REJECTED', 'COMPLETED'] as const;
export type ReturnType = (typeof RETURN_TYPES)[number];
export type ReturnStatus = (typeof RETURN_STATUSES)[number];

export interface ReturnRecord {
  id: string;
  org_id: string;
  name: string;
  start_date: string;
  end_date: string;
  return_session_type: ReturnType;
  status: ReturnStatus;
  locked: boolean;
  created_by: string;
  created_at: string;
  updated_at: string;
}

export interface ReceiptItem {
  id: string;
  description: string;
  qty: number;
  amount: number;
}

/** The issuer, buyer and figures of a fiscal receipt; every field but `items` may be absent. */
export interface ReceiptFields {
  supplier_name?: string;
  address?: string;
  tin?: string;
  vrn?: string;
  serial_no?: string;
  uin?: string;
  tax_office?: string;
  mobile?: string;
  customer_name?: string;
  customer_id_type?: string;
  customer_id?: string;
  customer_mobile?: string;
  receipt_no?: string;
  receipt_date?: string;
  receipt_time?: string;
  z_number?: string;
  tax_rate_a?: number;
  total_excl_of_tax?: number;
  total_tax?: number;
  total_incl_of_tax?: number;
  scanned_content?: string;
  items: ReceiptItem[];
}

export interface ReceiptRecord extends ReceiptFields {
  id: string;
  org_id: string;
  session_id: string;
  synced: boolean;
  /** What makes two receipts the same one (see `receiptKey`). */
  receipt_key: string;
  created_by: string;
  created_at: string;
}

export const TEXT_FIELDS = [
  'supplier_name',
  'address',
  'tin',
  'vrn',
  'serial_no',
  'uin',
  'tax_office',
  'mobile',
  'customer_name',
  'customer_id_type',
  'customer_id',
  'customer_mobile',
  'receipt_no',
  'receipt_date',
  'receipt_time',
  'z_number',
  'scanned_content',
] as const satisfies readonly (keyof ReceiptFields)[];

export const AMOUNT_FIELDS = [
  'tax_rate_a',
  'total_excl_of_tax',
  'total_tax',
  'total_incl_of_tax',
] as const satisfies readonly (keyof ReceiptFields)[];

export const returns = (ctx: ServiceContext) =>
  ctx.store.collection<ReturnRecord>('vfd_returns', {
    indexes: [['org_id', 'created_at']],
  });

export const receipts = (ctx: ServiceContext) =>
  ctx.store.collection<ReceiptRecord>('vfd_receipts', {
    indexes: [['session_id', 'created_at'], ['org_id']],
    unique: [
      {
        fields: ['session_id', 'receipt_key'],
        message: 'This receipt already exists in this VAT return session.',
      },
    ],
  });

const normalised = (value: string | undefined): string => (value ?? '').trim().toUpperCase();

/**
 * One fiscal receipt, however it was scanned: the issuer's TIN, device serial and receipt number
 * when the receipt has a number, else the code it was scanned from.
 */
export function receiptKey(fields: ReceiptFields): string {
  const number = normalised(fields.receipt_no);
  if (number !== '') {
    return ['R', normalised(fields.tin), normalised(fields.serial_no), number].join('|');
  }
  return `C|${normalised(fields.scanned_content)}`;
}

export function returnView(record: ReturnRecord) {
  const { org_id: _org, created_by: _by, ...view } = record;
  return view;
}

export function receiptView(record: ReceiptRecord) {
  const { org_id: _org, receipt_key: _key, created_by: _by, ...view } = record;
  return view;
}

/** The sentence a second copy of a receipt is refused with. */
export const duplicateMessage = (fields: ReceiptFields): string =>
  `Receipt #${fields.receipt_no ?? ''} already exists in this VAT return session`;
