// Records of the SMS service as the module reads them.

export type MessageStatus = 'pending' | 'sent' | 'delivered' | 'failed';

export interface SmsMessage {
  id: string;
  recipient: string;
  message: string;
  sender_id: string | null;
  status: MessageStatus;
  carrier: string | null;
  provider_ref: string | null;
  batch_id: string | null;
  created_at: string;
  sent_at: string | null;
}

export interface ActivePurchase {
  expires_at: string;
  package_name?: string;
  units?: number;
}

export interface SmsBalance {
  available_units: number;
  used_units: number;
  total_units: number;
  active_purchases: ActivePurchase[];
}

export interface SmsPackage {
  id: string;
  name: string;
  sms_units: number;
  price: number;
  price_per_sms: number;
}

export type SenderIdStatus = 'pending' | 'approved' | 'rejected';

export interface SenderIdRequest {
  id: string;
  sender_name: string;
  justification: string;
  status: SenderIdStatus;
  telecoms?: string[];
  review_note?: string | null;
  created_at: string;
}

/** The account's configuration; no screen shows it, the module only keeps it. */
export type SmsConfig = Record<string, unknown>;

export interface MessageFilters {
  status?: string;
  recipient?: string;
  from?: string;
  to?: string;
  batch_id?: string;
}

export interface MessagePage {
  messages: SmsMessage[];
  total: number;
}

export interface SingleResult {
  recipient: string;
  status: string;
}

export interface BulkResult {
  batch_id: string;
  sent_count: number;
  failed_count: number;
  total_messages: number;
}

export interface BulkRequest {
  recipients: string[];
  message: string;
  sender_id?: string;
  variables?: Record<string, Record<string, string>>;
}
