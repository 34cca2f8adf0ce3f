import type { ServiceContext } from '../../core/context.ts';
import { apps, versions, type AppRecord } from './records.ts';

// The built-in business modules: every fresh service lists them in the catalogue.

const BUILT_IN: Array<
  Pick<AppRecord, 'slug' | 'name' | 'description' | 'category' | 'permissions'>
> = [
  {
    slug: 'it-helpdesk',
    name: 'IT Helpdesk',
    description: 'Tickets, service levels and remote support for your IT team.',
    category: 'it_management',
    permissions: ['user.read', 'org.read', 'helpdesk.ticket.read', 'helpdesk.ticket.write'],
  },
  {
    slug: 'velmora-pos',
    name: 'Point of Sale',
    description: 'Sell at the counter, manage products, stock and receipts.',
    category: 'sales',
    permissions: ['user.read', 'org.read'],
  },
  {
    slug: 'fulmo-sms',
    name: 'Fulmo SMS',
    description: 'Send single and bulk SMS with your own sender ID.',
    category: 'communication',
    permissions: ['user.read', 'org.read', 'contacts.read'],
  },
  {
    slug: 'fleet-manager',
    name: 'Fleet Manager',
    description: 'Vehicles, drivers, maintenance, insurance and live tracking.',
    category: 'productivity',
    permissions: ['user.read', 'org.read'],
  },
  {
    slug: 'velmora-hr',
    name: 'HR Management',
    description: 'Employees, departments, attendance and leave.',
    category: 'human_resources',
    permissions: ['user.read', 'org.read'],
  },
  {
    slug: 'velmora-payroll',
    name: 'Payroll',
    description: 'Salaries, statutory deductions, loans and payslips.',
    category: 'finance',
    permissions: ['user.read', 'org.read'],
  },
  {
    slug: 'sanarel',
    name: 'Sanarel',
    description: 'Medical-equipment service: machines, installations, faults and tasks.',
    category: 'customer_support',
    permissions: ['user.read', 'org.read', 'files.write'],
  },
  {
    slug: 'contract-manager',
    name: 'Contracts',
    description: 'Draft, sign and track contracts and their renewals.',
    category: 'productivity',
    permissions: ['user.read', 'org.read', 'files.write'],
  },
  {
    slug: 'vfd-scanner',
    name: 'VFD Scanner',
    description: 'Scan and verify fiscal receipts and keep them in one place.',
    category: 'finance',
    permissions: ['user.read', 'org.read'],
  },
];

export const BUILT_IN_SLUGS = BUILT_IN.map((app) => app.slug);
const BUILT_IN_VERSION = '1.0.0';

/** Adds any built-in module missing from the catalogue. */
export function ensureBuiltInApps(ctx: ServiceContext): void {
  const now = ctx.clock.iso();
  for (const module of BUILT_IN) {
    if (apps(ctx).first({ slug: module.slug })) continue;
    const app = apps(ctx).insert({
      ...module,
      id: ctx.store.newId(),
      long_description: `${module.description}\n\nBuilt into Velmora and maintained by the Velmora team.`,
      icon_url: null,
      homepage_url: null,
      support_url: null,
      version: BUILT_IN_VERSION,
      requires_org: true,
      manifest: { module_slug: module.slug },
      status: 'published',
      developer_org_id: null,
      built_in: true,
      created_at: now,
      updated_at: now,
    });
    versions(ctx).insert({
      id: ctx.store.newId(),
      app_id: app.id,
      version: BUILT_IN_VERSION,
      changelog: 'First release.',
      manifest: {},
      bundle_url: null,
      bundle_integrity: null,
      is_current: true,
      created_at: now,
    });
  }
}
