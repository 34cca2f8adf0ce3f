import type { ServiceContext } from '../../core/context.ts';
import {
  activity,
  agents,
  categories,
  comments,
  counters,
  policies,
  tickets,
  type Priority,
  type Status,
} from './records.ts';
import { deadlines } from './rules.ts';

// The demo helpdesk of Acme: baraka and amina as agents, four categories, a policy per priority,
// and tickets in every status (one raised by amina), with comments and internal notes.

type Person = 'amina' | 'baraka' | 'neema';
const HOUR_MS = 60 * 60 * 1000;
const MINUTE_MS = 60 * 1000;

const CATEGORIES = [
  ['Hardware', 'Laptops, printers, scanners and other devices'],
  ['Software', 'Applications, licences and updates'],
  ['Network', 'Wi-Fi, VPN and connectivity at the depots'],
  ['Access & Accounts', 'New starters, passwords and permissions'],
] as const;

const POLICIES: [string, Priority, number, number][] = [
  ['Low SLA', 'low', 480, 2880],
  ['Standard SLA', 'medium', 240, 1440],
  ['High SLA', 'high', 60, 480],
  ['Critical SLA', 'critical', 15, 120],
];

interface DemoTicket {
  number: number;
  id?: string;
  title: string;
  description: string;
  status: Status;
  priority: Priority;
  category: (typeof CATEGORIES)[number][0];
  reporter: Person;
  assignee: Person | null;
  hoursAgo: number;
  /** Minutes after creation. */
  respondedAfter?: number;
  resolvedAfter?: number;
  comments?: { by: Person; body: string; internal?: boolean; minutesAfter: number }[];
}

const TICKETS: DemoTicket[] = [
  {
    number: 1038,
    title: 'Laptop battery drains within an hour',
    description: 'My laptop (asset LT-118) lasts about an hour away from the charger.',
    status: 'closed',
    priority: 'low',
    category: 'Hardware',
    reporter: 'neema',
    assignee: 'baraka',
    hoursAgo: 24 * 6,
    respondedAfter: 90,
    resolvedAfter: 26 * 60,
    comments: [
      { by: 'baraka', body: '<p>A new battery is on its way.</p>', minutesAfter: 90 },
      { by: 'neema', body: '<p>Fitted and working, thanks!</p>', minutesAfter: 26 * 60 + 30 },
    ],
  },
  {
    number: 1039,
    title: 'VPN drops every few minutes',
    description: 'Working from the Arusha depot, the VPN disconnects every 5-10 minutes.',
    status: 'resolved',
    priority: 'high',
    category: 'Network',
    reporter: 'neema',
    assignee: 'baraka',
    hoursAgo: 30,
    respondedAfter: 40,
    resolvedAfter: 6 * 60,
    comments: [
      {
        by: 'baraka',
        body: '<p>I updated the VPN client to <strong>5.2</strong>. Please try again.</p>',
        minutesAfter: 40,
      },
      { by: 'neema', body: '<p>Looks better so far.</p>', minutesAfter: 120 },
      {
        by: 'baraka',
        body: '<p>Root cause: the MTU on the branch router. Fixed on the router.</p>',
        internal: true,
        minutesAfter: 6 * 60,
      },
    ],
  },
  {
    number: 1040,
    title: 'Cannot open the finance shared drive',
    description: 'The S: drive says "Access denied" since this morning.',
    status: 'waiting',
    priority: 'medium',
    category: 'Access & Accounts',
    reporter: 'neema',
    assignee: 'baraka',
    hoursAgo: 20,
    respondedAfter: 60,
    comments: [
      {
        by: 'baraka',
        body: '<p>Waiting for the finance lead to approve your access.</p>',
        minutesAfter: 60,
      },
    ],
  },
  {
    number: 1041,
    title: 'Account for the new dispatcher',
    description: 'Juma starts on Monday as a dispatcher and needs an account and a mailbox.',
    status: 'in_progress',
    priority: 'medium',
    category: 'Access & Accounts',
    reporter: 'amina',
    assignee: 'baraka',
    hoursAgo: 8,
    respondedAfter: 45,
    comments: [
      {
        by: 'baraka',
        body: '<p>Account created; the mailbox follows once a licence is free.</p>',
        minutesAfter: 45,
      },
      {
        by: 'baraka',
        body: '<p>The licence pool is empty: ordered five more seats.</p>',
        internal: true,
        minutesAfter: 50,
      },
      { by: 'amina', body: '<p>Thanks, please keep me posted.</p>', minutesAfter: 70 },
    ],
  },
  {
    number: 1042,
    id: 'demo-ticket-1042',
    title: 'Scanner at depot 3 offline',
    description: 'The parcel scanner at depot 3 shows no network since the power cut.',
    status: 'open',
    priority: 'high',
    category: 'Hardware',
    reporter: 'baraka',
    assignee: 'amina',
    hoursAgo: 3,
  },
  {
    number: 1043,
    title: 'Printer on floor 2 jams on every job',
    description: 'Nothing prints on floor 2: the printer jams on the first page.',
    status: 'open',
    priority: 'critical',
    category: 'Hardware',
    reporter: 'neema',
    assignee: null,
    hoursAgo: 2,
  },
];

export function seedDemoHelpdesk(
  ctx: ServiceContext,
  orgId: string,
  people: Record<Person, string>,
): void {
  const at = (ms: number) => new Date(ctx.clock.now() - ms).toISOString();
  const created = at(30 * 24 * HOUR_MS);
  ctx.store.transaction(() => {
    for (const [user, role, specialties] of [
      ['baraka', 'agent', ['Networking', 'Hardware']],
      ['amina', 'manager', ['Accounts']],
    ] as const) {
      agents(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        user_id: people[user],
        role,
        is_active: true,
        max_tickets: 10,
        specialties: [...specialties],
        created_at: created,
      });
    }
    for (const [name, priority, response, resolution] of POLICIES) {
      policies(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        priority,
        response_minutes: response,
        resolution_minutes: resolution,
        is_default: true,
        created_at: created,
      });
    }
    const categoryIds = new Map<string, string>();
    for (const [name, description] of CATEGORIES) {
      const category = categories(ctx).insert({
        id: ctx.store.newId(),
        org_id: orgId,
        name,
        description,
        sla_policy_id: null,
        created_at: created,
      });
      categoryIds.set(name, category.id);
    }
    // Access problems stop people working: they follow the high-priority policy.
    const high = policies(ctx).first({ org_id: orgId, priority: 'high' });
    categories(ctx).update(categoryIds.get('Access & Accounts') ?? '', {
      sla_policy_id: high?.id ?? null,
    });

    for (const entry of TICKETS) {
      const start = ctx.clock.now() - entry.hoursAgo * HOUR_MS;
      const after = (minutes: number | undefined) =>
        minutes === undefined ? null : new Date(start + minutes * MINUTE_MS).toISOString();
      const createdAt = new Date(start).toISOString();
      const categoryId = categoryIds.get(entry.category) ?? null;
      const ticket = tickets(ctx).insert({
        id: entry.id ?? ctx.store.newId(),
        org_id: orgId,
        ticket_number: entry.number,
        title: entry.title,
        description: entry.description,
        status: entry.status,
        priority: entry.priority,
        category_id: categoryId,
        assignee_id: entry.assignee ? people[entry.assignee] : null,
        reporter_id: people[entry.reporter],
        tags: entry.priority === 'critical' ? ['outage'] : [],
        metadata: { attachments: [] },
        ...deadlines(ctx, orgId, {
          category_id: categoryId,
          priority: entry.priority,
          created_at: createdAt,
        }),
        responded_at: after(entry.respondedAfter),
        resolved_at: after(entry.resolvedAfter),
        created_at: createdAt,
        updated_at: after(entry.resolvedAfter ?? entry.respondedAfter) ?? createdAt,
      });
      const log = (actor: Person, action: string, when: string) =>
        activity(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          ticket_id: ticket.id,
          actor_id: people[actor],
          action,
          created_at: when,
        });
      log(entry.reporter, `created ticket #${entry.number} ${entry.title}`, createdAt);
      for (const comment of entry.comments ?? []) {
        const when = after(comment.minutesAfter) ?? createdAt;
        comments(ctx).insert({
          id: ctx.store.newId(),
          org_id: orgId,
          ticket_id: ticket.id,
          author_id: people[comment.by],
          body: comment.body,
          is_internal: comment.internal ?? false,
          attachments: [],
          created_at: when,
        });
        const what = comment.internal ? 'added an internal note to' : 'commented on';
        log(comment.by, `${what} ticket #${entry.number}`, when);
      }
    }
    const last = Math.max(...TICKETS.map((entry) => entry.number));
    counters(ctx).put({ id: orgId, last_number: last });
  });
}
