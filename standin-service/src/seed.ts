import { z } from 'zod';
import { createUser, findUserByUsername } from './areas/accounts.ts';
import { analyticsEvents, trackEvent } from './areas/analytics.ts';
import { BUILT_IN_SLUGS } from './areas/apps/builtin.ts';
import {
  apps,
  developers,
  hostBundle,
  installs,
  reviews,
  submissions,
  usage,
  versions,
} from './areas/apps/records.ts';
import {
  addMember,
  createOrganization,
  createRole,
  members,
  type MemberRole,
} from './areas/organizations.ts';
import { seedDemoContacts } from './areas/contacts/index.ts';
import { seedDemoContracts } from './areas/contracts/index.ts';
import { seedDemoFleet } from './areas/fleet/index.ts';
import { seedDemoHelpdesk } from './areas/helpdesk/index.ts';
import { seedDemoHr } from './areas/hr/index.ts';
import { seedDemoPayroll } from './areas/payroll/index.ts';
import { seedDemoPos } from './areas/pos/index.ts';
import { seedDemoSms } from './areas/sms/index.ts';
import { seedDemoVfd } from './areas/vfd/index.ts';
import { seedDemoSanarel } from './areas/sanarel/index.ts';
import { seedDemoSanarelTasks } from './areas/sanarel/tasks/index.ts';
import { seedDemoMail } from './areas/mail/index.ts';
import { saveLocation } from './areas/locations.ts';
import { seedDemoNotifications } from './areas/notifications/index.ts';
import { createReminder, SCHEDULED_CALL } from './areas/reminders.ts';
import type { ServiceContext } from './core/context.ts';
import { badRequest, notFound } from './core/errors.ts';
import * as field from './core/fields.ts';
import type { UserRecord } from './core/users.ts';
import { ConversationFixture, seedConversations, seedDemoChat } from './seed-chat.ts';

// Fixtures: the demo data of the run command, and small custom sets for tests.

export const FixtureBody = z.object({
  users: z
    .array(
      z.object({
        username: field.text(100),
        password: field.password(),
        display_name: field.text(200).optional(),
        email: field.email().optional(),
        is_platform_admin: z.boolean().optional(),
        verified: z.boolean().optional(),
        sign_in: z.boolean().optional(),
      }),
    )
    .default([]),
  orgs: z
    .array(
      z.object({
        name: field.text(200),
        slug: z
          .string()
          .trim()
          .regex(/^[a-z0-9-]+$/, 'may hold only letters, digits and hyphens')
          .optional(),
        owner: field.text(100),
        members: z
          .array(
            z.object({
              username: field.text(100),
              role: field.oneOf(['admin', 'member']).default('member'),
            }),
          )
          .default([]),
        /** Slugs of catalogue apps to install, or ["all"] for every built-in module. */
        install: z.array(z.string()).default([]),
      }),
    )
    .default([]),
  /** Conversations between the named users, with their messages; answered by key. */
  conversations: z.array(ConversationFixture).optional(),
});
export type Fixture = z.infer<typeof FixtureBody>;

function userByName(ctx: ServiceContext, username: string): UserRecord {
  const user = findUserByUsername(ctx, username);
  if (!user) throw notFound(`The fixture names an unknown user "${username}".`);
  return user;
}

function install(ctx: ServiceContext, orgId: string, slug: string, by: string): void {
  const app = apps(ctx).first({ slug });
  if (!app) throw badRequest(`The fixture names an unknown app "${slug}".`);
  if (installs(ctx).get(`${app.id}:${orgId}`)) return;
  installs(ctx).insert({
    id: `${app.id}:${orgId}`,
    app_id: app.id,
    org_id: orgId,
    config: {},
    installed_by: by,
    installed_at: ctx.clock.iso(),
  });
}

export async function seedFixture(ctx: ServiceContext, fixture: Fixture) {
  const seededUsers: Record<
    string,
    { id: string; username: string; email: string; token?: string }
  > = {};
  for (const input of fixture.users) {
    const user = await createUser(ctx, {
      username: input.username,
      display_name: input.display_name ?? input.username,
      email:
        input.email ?? `${input.username.toLowerCase().replace(/[^a-z0-9._-]/g, '')}@example.test`,
      password: input.password,
      verified: input.verified ?? true,
      is_platform_admin: input.is_platform_admin ?? false,
    });
    seededUsers[user.username] = {
      id: user.id,
      username: user.username,
      email: user.email,
      ...(input.sign_in ? { token: ctx.tokens.issue(user.id, 'fixture').token } : {}),
    };
  }
  const seededOrgs: Record<string, { id: string; name: string; slug: string }> = {};
  for (const input of fixture.orgs) {
    const owner = userByName(ctx, input.owner);
    const slug =
      input.slug ??
      input.name
        .toLowerCase()
        .replace(/[^a-z0-9]+/g, '-')
        .replace(/^-|-$/g, '');
    const org = createOrganization(ctx, owner, { name: input.name, slug });
    for (const member of input.members) {
      const user = userByName(ctx, member.username);
      if (user.id !== owner.id) addMember(ctx, org.id, user.id, member.role as MemberRole);
    }
    const slugs = input.install.includes('all')
      ? [...BUILT_IN_SLUGS, ...input.install.filter((slug) => slug !== 'all')]
      : input.install;
    for (const appSlug of slugs) install(ctx, org.id, appSlug, owner.id);
    seededOrgs[org.slug] = { id: org.id, name: org.name, slug: org.slug };
  }
  const seededConversations = seedConversations(ctx, fixture.conversations ?? []);
  return { users: seededUsers, orgs: seededOrgs, conversations: seededConversations };
}

export const DEMO_PLUGIN_SLUG = 'team-notes';
const DEMO_PLUGIN_VERSION = '1.0.0';

/** A plugin bundle: a script module whose default export is a component. */
const DEMO_PLUGIN_SOURCE = `// Team Notes: a small third-party plugin of the demo marketplace.
const React = globalThis.React;

export default function TeamNotes(props) {
  const orgName = props && props.org ? props.org.name : 'your organization';
  const username = props && props.user ? props.user.username : 'someone';
  const line = 'Shared notes for ' + orgName + ', opened by @' + username + '.';
  if (!React || !React.createElement) return line;
  const h = React.createElement;
  return h(
    'div',
    { style: { padding: 24 } },
    h('h2', { style: { fontSize: 20, fontWeight: 600 } }, 'Team Notes'),
    h('p', null, line),
  );
}
`;

export interface DemoAccount {
  username: string;
  display_name: string;
  email: string;
  role: string;
}

export const DEMO_ACCOUNTS: Array<DemoAccount & { is_platform_admin?: boolean }> = [
  {
    username: 'admin',
    display_name: 'Platform Admin',
    email: 'admin@velmora.example',
    role: 'platform administrator',
    is_platform_admin: true,
  },
  {
    username: 'amina',
    display_name: 'Amina Mushi',
    email: 'amina@acme.example',
    role: 'organization admin of Acme Logistics',
  },
  {
    username: 'baraka',
    display_name: 'Baraka Mwita',
    email: 'baraka@acme.example',
    role: 'member of Acme Logistics (Helpdesk Agent)',
  },
  {
    username: 'neema',
    display_name: 'Neema Kweka',
    email: 'neema@acme.example',
    role: 'member of Acme Logistics (Sales Clerk)',
  },
];

const DAY_MS = 24 * 60 * 60 * 1000;

/**
 * The demo: a platform administrator (who also runs the developer organisation of the demo plugin),
 * one organisation with an admin and two members, roles, every built-in module installed, reviews,
 * the "Team Notes" plugin served here with its digest in the installed app's manifest, and amina's
 * conversations (see seed-chat.ts).
 */
export async function seedDemo(ctx: ServiceContext, password = 'velmora-demo') {
  if (findUserByUsername(ctx, 'admin')) {
    return { seeded: false, accounts: DEMO_ACCOUNTS };
  }
  const fixture = await seedFixture(ctx, {
    users: DEMO_ACCOUNTS.map((account) => ({
      username: account.username,
      password,
      display_name: account.display_name,
      email: account.email,
      is_platform_admin: account.is_platform_admin ?? false,
    })),
    orgs: [
      {
        name: 'Acme Logistics',
        slug: 'acme-logistics',
        owner: 'amina',
        members: [
          { username: 'baraka', role: 'member' },
          { username: 'neema', role: 'member' },
        ],
        install: ['all'],
      },
      { name: 'Velmora Labs', slug: 'velmora-labs', owner: 'admin', members: [], install: [] },
    ],
  });
  const acme = fixture.orgs['acme-logistics'];
  const labs = fixture.orgs['velmora-labs'];
  const userId = (name: string): string => fixture.users[name]?.id ?? '';
  if (!acme || !labs) throw new Error('The demo organisations were not created.');

  const agent = createRole(ctx, acme.id, {
    name: 'Helpdesk Agent',
    description: 'Works the ticket queue',
    permission_ids: [
      'helpdesk.tickets.assign',
      'helpdesk.tickets.view_all',
      'helpdesk.tickets.close',
      'helpdesk.dashboard.view',
    ],
  });
  const clerk = createRole(ctx, acme.id, {
    name: 'Sales Clerk',
    description: 'Sells at the counter',
    permission_ids: [
      'pos.sales.read',
      'pos.sales.write',
      'pos.products.read',
      'pos.customers.read',
      'pos.inventory.read',
    ],
  });
  createRole(ctx, acme.id, {
    name: 'Contracts Viewer',
    description: 'Reads contracts and their dashboard',
    permission_ids: ['contracts.contracts.read', 'contracts.dashboard.read'],
  });
  members(ctx).update(`${acme.id}:${userId('baraka')}`, { role_ids: [agent.id] });
  members(ctx).update(`${acme.id}:${userId('neema')}`, { role_ids: [clerk.id] });

  // The developer organisation publishes the plugin, approved through the review queue.
  const now = ctx.clock.iso();
  developers(ctx).insert({
    id: labs.id,
    org_id: labs.id,
    contact_email: 'developers@velmora.example',
    website_url: 'http://localhost:3001',
    description: 'Sample apps for the Velmora marketplace.',
    status: 'active',
    registered_at: now,
  });
  const plugin = apps(ctx).insert({
    id: ctx.store.newId(),
    slug: DEMO_PLUGIN_SLUG,
    name: 'Team Notes',
    description: 'Shared notes for your whole team, right in Velmora.',
    long_description:
      'Keep meeting notes, checklists and decisions in one place.\nEveryone in the organization sees the same notes.',
    category: 'productivity',
    icon_url: null,
    homepage_url: 'http://localhost:3001/team-notes',
    support_url: null,
    version: DEMO_PLUGIN_VERSION,
    permissions: ['user.read', 'org.read'],
    requires_org: true,
    manifest: {
      ui: { tab_key: 'team-notes', tab_label: 'Team Notes', icon_name: 'notebook-pen' },
      permission_catalogue: [
        { permission: 'notes.read', label: 'Read team notes' },
        { permission: 'notes.write', label: 'Write team notes' },
      ],
    },
    status: 'published',
    developer_org_id: labs.id,
    built_in: false,
    created_at: now,
    updated_at: now,
  });
  const bundle = hostBundle(ctx, DEMO_PLUGIN_SLUG, DEMO_PLUGIN_VERSION, DEMO_PLUGIN_SOURCE);
  const version = versions(ctx).insert({
    id: ctx.store.newId(),
    app_id: plugin.id,
    version: DEMO_PLUGIN_VERSION,
    changelog: 'First release.',
    manifest: {},
    bundle_url: bundle.bundle_url,
    bundle_integrity: bundle.bundle_integrity,
    is_current: true,
    created_at: now,
  });
  submissions(ctx).insert({
    id: ctx.store.newId(),
    app_id: plugin.id,
    version_id: version.id,
    org_id: labs.id,
    status: 'approved',
    auto_check_results: [
      { check: 'Bundle integrity', passed: true, detail: `Digest ${bundle.bundle_integrity}` },
    ],
    reviewer_notes: 'Looks good.',
    is_first_submission: true,
    submitted_at: now,
    reviewed_at: now,
  });
  install(ctx, acme.id, DEMO_PLUGIN_SLUG, userId('amina'));

  const review = (slug: string, user: string, rating: number, text: string | null) => {
    const app = apps(ctx).first({ slug });
    if (!app) return;
    reviews(ctx).put({
      id: `${app.id}:${userId(user)}`,
      app_id: app.id,
      org_id: acme.id,
      user_id: userId(user),
      rating,
      review_text: text,
      created_at: now,
      updated_at: now,
    });
  };
  review('it-helpdesk', 'baraka', 5, 'Our ticket queue finally makes sense.');
  review('it-helpdesk', 'amina', 4, 'Solid, the SLA view is very handy.');
  review('velmora-pos', 'neema', 4, 'Fast at the counter, even offline.');
  review('team-notes', 'amina', 5, 'Simple and exactly what we needed.');
  review('fleet-manager', 'baraka', 3, null);

  for (const [user, slug, count] of [
    ['amina', 'it-helpdesk', 6],
    ['amina', 'velmora-hr', 3],
    ['baraka', 'it-helpdesk', 9],
    ['neema', 'velmora-pos', 12],
  ] as const) {
    usage(ctx).put({
      id: `${userId(user)}:${slug}`,
      user_id: userId(user),
      app_slug: slug,
      open_count: count,
      last_used: now,
    });
  }
  for (let daysAgo = 0; daysAgo < 14; daysAgo += 1) {
    for (let index = 0; index < ((daysAgo * 7) % 5) + 1; index += 1) {
      const event = {
        org: acme.id,
        user: userId(['amina', 'baraka', 'neema'][index % 3] ?? 'amina'),
      };
      trackEvent(ctx, event.org, event.user, 'message_sent');
    }
  }
  // Spread the sample messages over the last two weeks.
  const events = analyticsEvents(ctx);
  events.where({ org_id: acme.id }).forEach((event, index) => {
    events.update(event.id, { created_at: ctx.clock.iso(-(index % 14) * DAY_MS) });
  });

  seedDemoChat(
    ctx,
    Object.fromEntries(Object.values(fixture.users).map((user) => [user.username, user.id])),
  );

  // amina's next meeting: the team's video call tomorrow at 10:00 (the machine's time zone).
  const tomorrowAtTen = ctx.clock.date();
  tomorrowAtTen.setDate(tomorrowAtTen.getDate() + 1);
  tomorrowAtTen.setHours(10, 0, 0, 0);
  createReminder(ctx, acme.id, userId('amina'), {
    title: 'Product Team weekly call',
    body: 'Stock counts and the SLA dashboard: where do we stand?',
    icon: 'video',
    source_type: SCHEDULED_CALL,
    fire_at: tomorrowAtTen.toISOString(),
    action_label: 'Join call',
    action_tab: 'calls',
    metadata: {
      call_type: 'video',
      participants: (['baraka', 'neema'] as const).map((name) => ({
        id: userId(name),
        display_name: DEMO_ACCOUNTS.find((account) => account.username === name)?.display_name,
      })),
    },
  });

  seedDemoMail(ctx, acme.id, { amina: userId('amina'), baraka: userId('baraka') });
  seedDemoContacts(ctx, userId('amina'), [userId('baraka'), userId('neema'), userId('admin')]);
  seedDemoNotifications(ctx, acme.id, userId('amina'));
  seedDemoHelpdesk(ctx, acme.id, {
    amina: userId('amina'),
    baraka: userId('baraka'),
    neema: userId('neema'),
  });
  const acmePeople = { amina: userId('amina'), baraka: userId('baraka'), neema: userId('neema') };
  seedDemoHr(ctx, acme.id, acmePeople);
  seedDemoPayroll(ctx, acme.id, acmePeople);
  seedDemoVfd(ctx, acme.id, userId('amina'));
  seedDemoPos(ctx, acme.id, acmePeople);
  seedDemoSms(ctx, acme.id, userId('amina'));
  seedDemoFleet(ctx, acme.id, acmePeople);
  seedDemoContracts(ctx, acme.id, acmePeople);
  seedDemoSanarel(ctx, acme.id, acmePeople);
  // After the equipment service's demo, whose installations some tasks are linked to.
  seedDemoSanarelTasks(ctx, acme.id, acmePeople);
  saveLocation(ctx, userId('amina'), {
    label: 'Acme depot, Dar es Salaam',
    lat: -6.8161,
    lng: 39.2803,
  });

  return { seeded: true, accounts: DEMO_ACCOUNTS, users: fixture.users, orgs: fixture.orgs };
}
