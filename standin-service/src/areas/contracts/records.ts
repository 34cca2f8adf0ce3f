import { inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';

// The contracts of each organisation and everything kept beside them: categories and their
// approval workflows, approval gates, document versions, parties, activity, signature requests,
// reminders and their rules, analyses, comments, webhooks and the dashboard snapshot.

export const BASE = '/contracts/orgs/:orgId';
export type OrgParams = { Params: { orgId: string } };
export type IdParams = { Params: { orgId: string; id: string } };

export const READ = inOrg('contracts.contracts.read');
export const WRITE = inOrg('contracts.contracts.write');
export const DASHBOARD = inOrg('contracts.dashboard.read');
export const SETTINGS = inOrg('contracts.settings.write');

export const STATUSES = [
  'DRAFT',
  'REVIEW',
  'APPROVED',
  'SIGNED',
  'ACTIVE',
  'EXPIRED',
  'TERMINATED',
  'CANCELLED',
] as const;
export type ContractStatus = (typeof STATUSES)[number];
export const CLOSED: readonly ContractStatus[] = ['EXPIRED', 'TERMINATED', 'CANCELLED'];

/** Where each status may go next. */
export const TRANSITIONS: Record<ContractStatus, readonly ContractStatus[]> = {
  DRAFT: ['REVIEW', 'CANCELLED'],
  REVIEW: ['APPROVED', 'DRAFT', 'CANCELLED'],
  APPROVED: ['SIGNED', 'REVIEW', 'CANCELLED'],
  SIGNED: ['ACTIVE', 'CANCELLED'],
  ACTIVE: ['TERMINATED'],
  CANCELLED: ['DRAFT'],
  EXPIRED: [],
  TERMINATED: [],
};

export const RENEWAL_TYPES = ['NONE', 'AUTO', 'MANUAL', 'NOTICE_REQUIRED'] as const;
export const CURRENCIES = ['USD', 'TZS', 'EUR', 'GBP', 'KES'] as const;
export const PARTY_ROLES = [
  'CLIENT',
  'VENDOR',
  'PARTNER',
  'EMPLOYER',
  'EMPLOYEE',
  'LANDLORD',
  'TENANT',
  'OTHER',
] as const;
export const WEBHOOK_EVENTS = [
  'contract.created',
  'contract.updated',
  'contract.deleted',
  'contract.status_changed',
  'contract.signed',
  'contract.expired',
  'signature.requested',
  'signature.completed',
  'comment.added',
] as const;
export type WebhookEvent = (typeof WEBHOOK_EVENTS)[number];
export const ANALYSIS_TYPES = ['metadata', 'summary', 'risk', 'clauses'] as const;
export type AnalysisType = (typeof ANALYSIS_TYPES)[number];

export interface ContractRecord {
  id: string;
  org_id: string;
  title: string;
  description: string | null;
  reference_number: string | null;
  category_id: string | null;
  status: ContractStatus;
  value: number | null;
  currency: string;
  effective_date: string | null;
  expiry_date: string | null;
  renewal_type: string;
  renewal_period_months: number | null;
  renewal_notice_days: number | null;
  owner_id: string;
  tags: string[];
  current_version_id: string | null;
  created_at: string;
  updated_at: string;
  is_deleted: boolean;
}

export interface CategoryRecord {
  id: string;
  org_id: string;
  name: string;
  description: string | null;
  color: string;
  created_at: string;
}

export interface GateConfig {
  from_status: ContractStatus;
  to_status: ContractStatus;
  role_name: string;
  is_required: boolean;
  gate_order: number;
}

export interface WorkflowRecord {
  /** org id + ":" + category id */
  id: string;
  org_id: string;
  category_id: string;
  gates: GateConfig[];
  updated_at: string;
}

export interface ApprovalRecord {
  id: string;
  org_id: string;
  contract_id: string;
  /** The request to move the contract that this gate belongs to. */
  round_id: string;
  role_name: string;
  gate_order: number;
  is_required: boolean;
  status: 'PENDING' | 'APPROVED' | 'REJECTED';
  from_status: ContractStatus;
  to_status: ContractStatus;
  approver_id: string | null;
  comments: string | null;
  /** Set on every gate of a request once it was carried out or turned down. */
  closed: boolean;
  created_at: string;
  decided_at: string | null;
}

export interface VersionRecord {
  id: string;
  org_id: string;
  contract_id: string;
  version_number: number;
  media_id: string;
  file_name: string;
  file_size: number | null;
  content_type: string;
  uploaded_by: string;
  created_at: string;
}

export interface PartyRecord {
  id: string;
  org_id: string;
  contract_id: string;
  name: string;
  role: string;
  emails: string[];
  phones: string[];
  address: string | null;
  representative: string | null;
  created_at: string;
}

export interface EventRecord {
  id: string;
  org_id: string;
  contract_id: string;
  event_type: string;
  actor_id: string | null;
  details: Record<string, unknown>;
  created_at: string;
}

export const contracts = (ctx: ServiceContext) =>
  ctx.store.collection<ContractRecord>('contracts', {
    indexes: [
      ['org_id', 'created_at'],
      ['org_id', 'status'],
    ],
  });
export const categories = (ctx: ServiceContext) =>
  ctx.store.collection<CategoryRecord>('contract_categories', {
    indexes: [['org_id', 'name']],
    unique: [{ fields: ['org_id', 'name'], message: 'A category with this name already exists.' }],
    nocase: ['name'],
  });
export const workflows = (ctx: ServiceContext) =>
  ctx.store.collection<WorkflowRecord>('contract_workflows', { indexes: [['org_id']] });
export const approvals = (ctx: ServiceContext) =>
  ctx.store.collection<ApprovalRecord>('contract_approvals', {
    indexes: [
      ['contract_id', 'created_at'],
      ['round_id', 'gate_order'],
    ],
  });
export const versions = (ctx: ServiceContext) =>
  ctx.store.collection<VersionRecord>('contract_versions', {
    indexes: [['contract_id', 'version_number']],
  });
export const parties = (ctx: ServiceContext) =>
  ctx.store.collection<PartyRecord>('contract_parties', {
    indexes: [['contract_id', 'created_at']],
  });
export const events = (ctx: ServiceContext) =>
  ctx.store.collection<EventRecord>('contract_events', {
    indexes: [['contract_id', 'created_at']],
  });

/** A live contract of the organisation, else 404. */
export function contractOf(ctx: ServiceContext, orgId: string, id: string): ContractRecord {
  const record = contracts(ctx).get(id);
  if (!record || record.org_id !== orgId || record.is_deleted) {
    throw notFound('Contract not found');
  }
  return record;
}

export function recordEvent(
  ctx: ServiceContext,
  contract: ContractRecord,
  eventType: string,
  actorId: string | null,
  details: Record<string, unknown> = {},
): void {
  events(ctx).insert({
    id: ctx.store.newId(),
    org_id: contract.org_id,
    contract_id: contract.id,
    event_type: eventType,
    actor_id: actorId,
    details,
    created_at: ctx.clock.iso(),
  });
}

export function versionView(record: VersionRecord) {
  return {
    id: record.id,
    version_number: record.version_number,
    file_name: record.file_name,
    file_size: record.file_size,
    content_type: record.content_type,
    created_at: record.created_at,
  };
}

export function contractView(ctx: ServiceContext, record: ContractRecord) {
  const category = record.category_id ? categories(ctx).get(record.category_id) : undefined;
  const version = record.current_version_id
    ? versions(ctx).get(record.current_version_id)
    : undefined;
  const { current_version_id: _omit, ...fields } = record;
  return {
    ...fields,
    category_name: category?.name ?? null,
    current_version: version ? versionView(version) : null,
  };
}
