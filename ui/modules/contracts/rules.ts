import type { Approval, Contract, ContractInput } from './types';

// The contract life cycle as the screens offer it, the approval-gate rule, and the small
// formats of the module.

export const TRANSITIONS: Readonly<Record<string, readonly { to: string; label: string }[]>> = {
  DRAFT: [
    { to: 'REVIEW', label: 'Submit for Review' },
    { to: 'CANCELLED', label: 'Cancel Contract' },
  ],
  REVIEW: [
    { to: 'APPROVED', label: 'Approve' },
    { to: 'DRAFT', label: 'Send Back to Draft' },
    { to: 'CANCELLED', label: 'Cancel Contract' },
  ],
  APPROVED: [
    { to: 'SIGNED', label: 'Mark as Signed' },
    { to: 'REVIEW', label: 'Send Back to Review' },
    { to: 'CANCELLED', label: 'Cancel Contract' },
  ],
  SIGNED: [
    { to: 'ACTIVE', label: 'Activate Contract' },
    { to: 'CANCELLED', label: 'Cancel Contract' },
  ],
  ACTIVE: [{ to: 'TERMINATED', label: 'Terminate Contract' }],
  CANCELLED: [{ to: 'DRAFT', label: 'Reopen as Draft' }],
  EXPIRED: [],
  TERMINATED: [],
};

/** The buttons offered on a contract; none for a status this client does not know. */
export function transitionsFrom(status: string): readonly { to: string; label: string }[] {
  return Object.hasOwn(TRANSITIONS, status) ? (TRANSITIONS[status] ?? []) : [];
}

/** The statuses a gate may lead to from its from-status. */
export function gateTargets(from: string): string[] {
  return transitionsFrom(from).map((entry) => entry.to);
}

export const GATE_SOURCES = ['DRAFT', 'REVIEW', 'APPROVED', 'SIGNED', 'ACTIVE'] as const;

export const CLOSED_STATUSES = ['EXPIRED', 'TERMINATED', 'CANCELLED'];
export const isClosed = (status: string): boolean => CLOSED_STATUSES.includes(status);

export const STATUS_LOOKS: Readonly<Record<string, string>> = {
  DRAFT: 'bg-gray-200 text-gray-800 dark:bg-gray-700 dark:text-gray-100',
  REVIEW: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
  APPROVED: 'bg-blue-100 text-blue-800 dark:bg-blue-900/40 dark:text-blue-200',
  SIGNED: 'bg-indigo-100 text-indigo-800 dark:bg-indigo-900/40 dark:text-indigo-200',
  ACTIVE: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  EXPIRED: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
  TERMINATED: 'bg-orange-100 text-orange-800 dark:bg-orange-900/40 dark:text-orange-200',
  CANCELLED: 'bg-gray-100 text-gray-500 dark:bg-gray-800 dark:text-gray-400',
};

export type GatePrompt =
  | {
      kind: 'act';
      approval: Approval;
      role: string;
      buttonLabel: 'Approve' | 'Recommend for Approval';
    }
  | { kind: 'await'; role: string }
  | null;

/**
 * What the member is offered on the approval chain: the first pending gate is theirs to decide
 * when they hold its role ("Approve" when it is the last pending one); otherwise they wait.
 */
export function gatePrompt(approvals: readonly Approval[], myRoles: readonly string[]): GatePrompt {
  const pending = approvals
    .filter((approval) => approval.status === 'PENDING')
    .sort((a, b) => a.gate_order - b.gate_order);
  const first = pending[0];
  if (first === undefined) return null;
  const role = first.role_name ?? 'Gate';
  const mine = myRoles.some((name) => name.toLowerCase() === role.toLowerCase());
  if (!mine) return { kind: 'await', role };
  return {
    kind: 'act',
    approval: first,
    role,
    buttonLabel: pending.length === 1 ? 'Approve' : 'Recommend for Approval',
  };
}

/** "Legal (Step 1) (optional)" as the approval chain names a gate. */
export const gateName = (approval: Approval): string =>
  `${approval.role_name ?? 'Gate'} (Step ${String(approval.gate_order)})${approval.is_required ? '' : ' (optional)'}`;

/** A contract value in its currency, with the en-US currency format. */
export function contractMoney(
  value: number | null,
  currency: string,
  fractionDigits?: number,
): string {
  if (value === null) return '-';
  try {
    return new Intl.NumberFormat('en-US', {
      style: 'currency',
      currency,
      ...(fractionDigits === undefined
        ? {}
        : { minimumFractionDigits: fractionDigits, maximumFractionDigits: fractionDigits }),
    }).format(value);
  } catch {
    return `${currency} ${value.toLocaleString('en-US')}`;
  }
}

/** Sums per currency, in the order the currencies first appear; amounts are never mixed. */
export function totalsByCurrency(
  rows: readonly Pick<Contract, 'value' | 'currency'>[],
): [string, number][] {
  const totals = new Map<string, number>();
  for (const row of rows) {
    if (row.value === null || !Number.isFinite(row.value)) continue;
    totals.set(row.currency, (totals.get(row.currency) ?? 0) + row.value);
  }
  return [...totals.entries()];
}

/** "512 B", "1.5 KB", "2.3 MB", or "Unknown size". */
export function fileSizeText(bytes: number | null): string {
  if (bytes === null) return 'Unknown size';
  if (bytes < 1024) return `${String(bytes)} B`;
  if (bytes < 1024 * 1024) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / (1024 * 1024)).toFixed(1)} MB`;
}

export const eventLabel = (eventType: string): string => eventType.replace(/_/g, ' ');

export const CURRENCY_OPTIONS = [
  { value: 'USD', label: 'USD - US Dollar' },
  { value: 'TZS', label: 'TZS - Tanzanian Shilling' },
  { value: 'EUR', label: 'EUR - Euro' },
  { value: 'GBP', label: 'GBP - British Pound' },
  { value: 'KES', label: 'KES - Kenyan Shilling' },
];
export const RENEWAL_TYPES = ['NONE', 'AUTO', 'MANUAL', 'NOTICE_REQUIRED'];
export const PARTY_ROLES = [
  'CLIENT',
  'VENDOR',
  'PARTNER',
  'EMPLOYER',
  'EMPLOYEE',
  'LANDLORD',
  'TENANT',
  'OTHER',
];

/** The contract form as typed. */
export interface ContractForm {
  title: string;
  description: string;
  reference_number: string;
  category_id: string;
  value: string;
  currency: string;
  effective_date: string;
  expiry_date: string;
  renewal_type: string;
  renewal_period_months: string;
  renewal_notice_days: string;
}

export const EMPTY_FORM: ContractForm = {
  title: '',
  description: '',
  reference_number: '',
  category_id: '',
  value: '',
  currency: 'USD',
  effective_date: '',
  expiry_date: '',
  renewal_type: 'NONE',
  renewal_period_months: '',
  renewal_notice_days: '',
};

export function formOf(contract: Contract): ContractForm {
  const text = (value: number | string | null) => (value === null ? '' : String(value));
  return {
    title: contract.title,
    description: contract.description ?? '',
    reference_number: contract.reference_number ?? '',
    category_id: contract.category_id ?? '',
    value: text(contract.value),
    currency: contract.currency || 'USD',
    effective_date: contract.effective_date?.slice(0, 10) ?? '',
    expiry_date: contract.expiry_date?.slice(0, 10) ?? '',
    renewal_type: contract.renewal_type || 'NONE',
    renewal_period_months: text(contract.renewal_period_months),
    renewal_notice_days: text(contract.renewal_notice_days),
  };
}

const blankToNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

function numberOf(text: string, label: string, whole: boolean): number | null {
  const trimmed = text.trim().replace(/,/g, '');
  if (trimmed === '') return null;
  const value = Number(trimmed);
  if (!Number.isFinite(value) || value < 0)
    throw new Error(`${label} must be a number of 0 or more.`);
  if (whole && !Number.isInteger(value)) throw new Error(`${label} must be a whole number.`);
  return value;
}

/** The form as the service takes it; throws a readable sentence for input it would refuse. */
export function contractInput(form: ContractForm): ContractInput {
  if (form.title.trim() === '') throw new Error('Title is required.');
  if (
    form.effective_date !== '' &&
    form.expiry_date !== '' &&
    form.expiry_date < form.effective_date
  ) {
    throw new Error('The expiry date cannot be before the effective date.');
  }
  const renews = form.renewal_type !== 'NONE';
  return {
    title: form.title.trim(),
    description: blankToNull(form.description),
    reference_number: blankToNull(form.reference_number),
    category_id: blankToNull(form.category_id),
    value: numberOf(form.value, 'Value', false),
    currency: form.currency,
    effective_date: blankToNull(form.effective_date),
    expiry_date: blankToNull(form.expiry_date),
    renewal_type: form.renewal_type,
    renewal_period_months: renews
      ? numberOf(form.renewal_period_months, 'Renewal Period (months)', true)
      : null,
    renewal_notice_days: renews
      ? numberOf(form.renewal_notice_days, 'Renewal Notice (days)', true)
      : null,
  };
}

/** A gate with a new from-status; a to-status that is not allowed from it becomes the first allowed. */
export function withFromStatus<G extends { from_status: string; to_status: string }>(
  gate: G,
  from: string,
): G {
  const targets = gateTargets(from);
  return {
    ...gate,
    from_status: from,
    to_status: targets.includes(gate.to_status) ? gate.to_status : (targets[0] ?? ''),
  };
}
