import type { ServiceContext } from '../../core/context.ts';
import { createRole, members, membershipOf } from '../organizations.ts';
import { createCategory, saveWorkflow } from './categories.ts';
import { createContract } from './contracts.ts';
import { addParty } from './parties.ts';
import { contracts, type ContractStatus } from './records.ts';
import { createRule } from './reminders.ts';

// The demo organisation's contracts: categories, a two-step approval of service agreements by
// a legal reviewer (Baraka) and a finance approver (Neema), an expiry reminder rule, and a few
// contracts across the life cycle in more than one currency.

const DAY_MS = 24 * 60 * 60 * 1000;

function giveRole(ctx: ServiceContext, orgId: string, userId: string, roleId: string): void {
  const member = membershipOf(ctx, orgId, userId);
  if (member) members(ctx).update(member.id, { role_ids: [...member.role_ids, roleId] });
}

export function seedDemoContracts(
  ctx: ServiceContext,
  orgId: string,
  people: { amina: string; baraka: string; neema: string },
): void {
  const access = [
    'contracts.contracts.read',
    'contracts.contracts.write',
    'contracts.dashboard.read',
  ];
  const legal = createRole(ctx, orgId, {
    name: 'Legal Reviewer',
    description: 'Reviews contracts before approval',
    permission_ids: access,
  });
  const finance = createRole(ctx, orgId, {
    name: 'Finance Approver',
    description: 'Approves contracts with a value',
    permission_ids: access,
  });
  giveRole(ctx, orgId, people.baraka, legal.id);
  giveRole(ctx, orgId, people.neema, finance.id);

  const service = createCategory(ctx, orgId, {
    name: 'Service Agreement',
    description: 'Work done for or by the company',
    color: '#2563eb',
  });
  const lease = createCategory(ctx, orgId, {
    name: 'Lease',
    description: 'Premises and equipment',
    color: '#16a34a',
  });
  createCategory(ctx, orgId, { name: 'NDA', description: 'Confidentiality', color: '#ea580c' });
  saveWorkflow(ctx, orgId, service.id, [
    {
      from_status: 'REVIEW',
      to_status: 'APPROVED',
      role_name: 'Legal Reviewer',
      is_required: true,
    },
    {
      from_status: 'REVIEW',
      to_status: 'APPROVED',
      role_name: 'Finance Approver',
      is_required: true,
    },
  ]);
  createRule(ctx, orgId, { days_before: 30, reminder_type: 'EXPIRY' });

  const day = (offset: number) =>
    new Date(ctx.clock.now() + offset * DAY_MS).toISOString().slice(0, 10);
  const add = (
    status: ContractStatus,
    fields: Record<string, unknown>,
    party?: Record<string, unknown>,
  ) => {
    const record = createContract(ctx, orgId, people.amina, fields, status);
    if (party) addParty(ctx, record, party, people.amina);
    return contracts(ctx).get(record.id);
  };
  add(
    'DRAFT',
    {
      title: 'Cold-chain transport services',
      reference_number: 'SA-2026-014',
      category_id: service.id,
      description: 'Refrigerated transport of medical supplies between Dar es Salaam and Arusha.',
      value: 48_000,
      currency: 'USD',
      effective_date: day(7),
      expiry_date: day(372),
      renewal_type: 'MANUAL',
      renewal_period_months: 12,
      renewal_notice_days: 60,
    },
    {
      name: 'Kilimo Pharma Ltd',
      role: 'CLIENT',
      emails: ['legal@kilimo.example'],
      representative: 'Dr. Rehema Said',
    },
  );
  add(
    'ACTIVE',
    {
      title: 'Warehouse lease — Kurasini',
      reference_number: 'LS-2025-003',
      category_id: lease.id,
      value: 180_000_000,
      currency: 'TZS',
      effective_date: day(-300),
      expiry_date: day(45),
      renewal_type: 'NOTICE_REQUIRED',
      renewal_period_months: 24,
      renewal_notice_days: 30,
    },
    { name: 'Bandari Properties', role: 'LANDLORD', phones: ['+255 22 211 0000'] },
  );
  add('REVIEW', {
    title: 'Fuel card programme',
    reference_number: 'SA-2026-009',
    category_id: service.id,
    value: 12_500,
    currency: 'EUR',
    effective_date: day(-20),
    expiry_date: day(20),
  });
  add('EXPIRED', {
    title: 'Forklift maintenance 2024',
    value: 3_200,
    currency: 'USD',
    effective_date: day(-500),
    expiry_date: day(-135),
  });
}
