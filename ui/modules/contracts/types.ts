// The records of the contracts service as the screens use them.

export const CONTRACT_STATUSES = [
  'DRAFT',
  'REVIEW',
  'APPROVED',
  'SIGNED',
  'ACTIVE',
  'EXPIRED',
  'TERMINATED',
  'CANCELLED',
] as const;
export type KnownStatus = (typeof CONTRACT_STATUSES)[number];

export interface DocumentVersion {
  id: string;
  version_number: number;
  file_name: string;
  file_size: number | null;
  content_type: string;
  created_at: string;
}

export interface Contract {
  id: string;
  org_id?: string;
  title: string;
  description: string | null;
  reference_number: string | null;
  category_id: string | null;
  category_name: string | null;
  /** Shown as it comes: a status this client does not know offers no transitions. */
  status: string;
  value: number | null;
  currency: string;
  effective_date: string | null;
  expiry_date: string | null;
  renewal_type: string;
  renewal_period_months: number | null;
  renewal_notice_days: number | null;
  owner_id?: string;
  tags?: string[];
  current_version: DocumentVersion | null;
  created_at: string;
  updated_at?: string;
}

export interface ContractPage {
  data: Contract[];
  total: number;
}

export interface ContractFilters {
  search?: string;
  status?: string;
  category_id?: string;
  page: number;
  per_page: number;
}

/** The editable fields as sent to the service (empty values as null). */
export interface ContractInput {
  title: string;
  description: string | null;
  reference_number: string | null;
  category_id: string | null;
  value: number | null;
  currency: string;
  effective_date: string | null;
  expiry_date: string | null;
  renewal_type: string;
  renewal_period_months: number | null;
  renewal_notice_days: number | null;
}

export interface Category {
  id: string;
  name: string;
  description: string | null;
  color: string;
}

export interface Party {
  id: string;
  name: string;
  role: string;
  emails: string[];
  phones: string[];
  address: string | null;
  representative: string | null;
}

export type PartyInput = Omit<Party, 'id'>;

export interface ActivityEvent {
  id?: string;
  event_type: string;
  created_at: string;
}

export interface Approval {
  id: string;
  role_name: string | null;
  gate_order: number;
  is_required: boolean;
  status: string;
  from_status: string;
  to_status: string;
  approver_id: string | null;
  comments: string | null;
}

export interface Gate {
  from_status: string;
  to_status: string;
  role_name: string;
  is_required: boolean;
  gate_order: number;
}

export interface WorkflowConfig {
  category_id: string;
  gates: Gate[];
}

export interface Reminder {
  id: string;
  reminder_date: string;
  title: string;
  description: string | null;
  source: string;
  is_sent: boolean;
}

export interface StaffMember {
  user_id: string;
  display_name: string;
  username: string;
}

/** What a transition answers: the moved contract, or the gates still to decide. */
export type TransitionResult =
  { status: 'approval_required'; approvals: Approval[] } | (Contract & { approvals?: undefined });

export interface CalendarEvent {
  date: string;
  type: string;
  title: string;
  contract_id?: string;
  contract_title?: string;
}

export interface DashboardData {
  live: {
    total_contracts: number;
    by_status: Record<string, number>;
    by_category: Record<string, number>;
    expiring_30d: number;
    expiring_60d: number;
    expiring_90d: number;
    /** One figure when every valued contract shares a currency; null when they do not. */
    total_value: number | null;
    total_value_currency?: string | null;
    /** The value of live contracts per currency. */
    totals_by_currency?: Record<string, number>;
  };
  computed_at: string;
}
