import type { Amount } from '../shared/format';

export const RETURN_TYPES = ['LOCAL', 'TANSAD', 'GOVERNMENT'] as const;
export type ReturnType = (typeof RETURN_TYPES)[number];

export const RETURN_TYPE_LABELS: Record<ReturnType, string> = {
  LOCAL: 'Local',
  TANSAD: 'TANSAD',
  GOVERNMENT: 'Government',
};

/** A VAT return (the service calls it a "return session"). */
export interface VatReturn {
  id: string;
  name: string;
  start_date: string;
  end_date: string;
  /** One of RETURN_TYPES, as the service sends it. */
  return_session_type: string;
  status: string;
  locked?: boolean;
}

export interface NewVatReturn {
  name: string;
  start_date: string;
  end_date: string;
  return_session_type: ReturnType;
}

export interface ReceiptItem {
  id?: string | number;
  description?: string;
  qty?: Amount;
  amount?: Amount;
}

/** A fiscal receipt as stored, or as a preview of a scanned code; only `items` is always there. */
export interface Receipt {
  id?: string;
  session_id?: string;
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
  tax_rate_a?: Amount;
  total_excl_of_tax?: Amount;
  total_tax?: Amount;
  total_incl_of_tax?: Amount;
  items: ReceiptItem[];
  synced?: boolean;
  scanned_content?: string;
  /** Preview only: the return holds this receipt already. */
  is_duplicate?: boolean;
}

export interface VfdDashboard {
  total_incl_tax: Amount;
  total_excl_tax: Amount;
  total_tax_collected: Amount;
  total_receipts: number;
  synced_receipts: number;
  unsynced_receipts: number;
  total_sessions: number;
  sessions_by_status: Record<string, number>;
}

export type ReturnFilters = Record<string, string | number | null | undefined>;

/** Which screen of the module is shown. */
export type VfdView =
  | { name: 'dashboard' }
  | { name: 'sessions' }
  | { name: 'receipts'; sessionId: string; sessionName: string }
  | { name: 'receipt-detail'; receiptId: string; sessionId: string; sessionName: string };
