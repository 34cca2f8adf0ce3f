import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { SocketClient, eventually, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

type User = { id: string; token: string };
type Name = 'amina' | 'baraka' | 'juma' | 'neema' | 'zawadi';
const MINUTE_MS = 60 * 1000;

/**
 * Acme: amina (admin); baraka and juma, active agents who may assign and resolve; neema, a plain
 * member. zawadi runs another organisation.
 */
async function acme() {
  const users = (await service.users('amina', 'baraka', 'juma', 'neema', 'zawadi')) as Record<
    Name,
    User
  >;
  const seeded = await service.control('POST', '/control/seed', {
    orgs: [
      {
        name: 'Acme',
        owner: 'amina',
        members: [{ username: 'baraka' }, { username: 'juma' }, { username: 'neema' }],
      },
      { name: 'Elsewhere', owner: 'zawadi' },
    ],
  });
  const orgId: string = seeded.body.orgs.acme.id;
  const otherOrgId: string = seeded.body.orgs.elsewhere.id;
  for (const agent of [users.baraka, users.juma]) {
    const given = await service.api('PUT', `/orgs/${orgId}/members/${agent.id}/permissions`, {
      token: users.amina.token,
      body: {
        permission_ids: [
          'helpdesk.tickets.assign',
          'helpdesk.tickets.close',
          'helpdesk.dashboard.view',
        ],
      },
    });
    assert.equal(given.status, 200, JSON.stringify(given.body));
    await call(orgId, users.amina, 'POST', '/agents', { user_id: agent.id }, 201);
  }
  return { ...users, orgId, otherOrgId };
}

/** Calls a helpdesk path of the organisation and checks the status when one is given. */
async function call(
  orgId: string,
  user: User,
  method: string,
  path: string,
  body?: unknown,
  expected?: number,
) {
  const answer = await service.api(method, `/helpdesk/orgs/${orgId}${path}`, {
    token: user.token,
    ...(body !== undefined ? { body } : {}),
  });
  if (expected !== undefined) {
    assert.equal(answer.status, expected, `${method} ${path}: ${JSON.stringify(answer.body)}`);
  }
  return answer;
}

const newTicket = async (orgId: string, user: User, fields: Record<string, unknown> = {}) =>
  (await call(orgId, user, 'POST', '/tickets', { title: 'Printer jam', ...fields }, 201)).body;

const advance = (ms: number) => service.control('POST', '/control/clock', { advance_ms: ms });
const plus = (iso: string, minutes: number) =>
  new Date(Date.parse(iso) + minutes * MINUTE_MS).toISOString();

describe('helpdesk tickets', () => {
  test('numbers run per organisation; deadlines follow the policies on the service clock', async () => {
    const { amina, baraka, neema, zawadi, orgId, otherOrgId } = await acme();
    const policy = async (name: string, priority: string, response: number, resolution: number) =>
      (
        await call(
          orgId,
          amina,
          'POST',
          '/sla-policies',
          { name, priority, response_minutes: response, resolution_minutes: resolution },
          201,
        )
      ).body;
    const high = await policy('High SLA', 'high', 30, 240);
    assert.equal(high.is_default, true, 'the first policy of a priority is its default');
    await policy('Critical SLA', 'critical', 15, 60);
    const network = await policy('Network SLA', 'medium', 120, 600);
    const category = (await call(orgId, amina, 'POST', '/categories', { name: 'Network' }, 201))
      .body;
    await call(
      orgId,
      amina,
      'PUT',
      `/categories/${category.id}/sla`,
      {
        sla_policy_id: network.id,
      },
      200,
    );

    const first = await newTicket(orgId, neema, { priority: 'high' });
    assert.equal(first.ticket_number, 1);
    assert.equal(first.sla_policy_name, 'High SLA');
    assert.equal(first.response_due_at, plus(first.created_at, 30));
    assert.equal(first.resolution_due_at, plus(first.created_at, 240));

    await advance(10 * MINUTE_MS);
    const second = await newTicket(orgId, neema, { priority: 'low' });
    assert.equal(second.ticket_number, 2);
    assert.equal(
      Date.parse(second.created_at) - Date.parse(first.created_at) >= 10 * MINUTE_MS,
      true,
    );
    assert.equal(second.response_due_at, null, 'no policy for low priority');
    const linked = await newTicket(orgId, neema, {
      priority: 'critical',
      category_id: category.id,
    });
    assert.equal(linked.sla_policy_name, 'Network SLA', "the category's policy wins");
    assert.equal(linked.response_due_at, plus(linked.created_at, 120));
    assert.equal((await newTicket(otherOrgId, zawadi)).ticket_number, 1);

    // A new priority moves the deadlines, still counted from creation.
    const raised = (
      await call(orgId, baraka, 'PUT', `/tickets/${first.id}`, { priority: 'critical' }, 200)
    ).body;
    assert.equal(raised.response_due_at, plus(first.created_at, 15));
    assert.equal(raised.resolution_due_at, plus(first.created_at, 60));

    // Deadlines passed without an answer count against compliance.
    const board = (await call(orgId, baraka, 'GET', '/dashboard', undefined, 200)).body;
    assert.deepEqual(board.tickets_by_status, {
      open: 3,
      in_progress: 0,
      waiting: 0,
      resolved: 0,
      closed: 0,
    });
    assert.equal(board.tickets_by_priority.critical, 2);
    assert.equal(board.sla_compliance_rate, 100, 'nothing is due yet');
    await advance(20 * MINUTE_MS);
    const later = (await call(orgId, baraka, 'GET', '/dashboard', undefined, 200)).body;
    assert.equal(later.sla_compliance_rate, 0, 'the raised ticket missed its response');
    assert.match(later.recent_activity[0].action, /ticket #1/);
  });

  test('members see their own tickets; staff see all; internal notes stay with the staff', async () => {
    const { amina, baraka, neema, zawadi, orgId } = await acme();
    const own = await newTicket(orgId, neema, { title: 'Monitor flickers' });
    const others = await newTicket(orgId, baraka, { title: 'Switch in rack 4' });
    const list = async (user: User, query = '') =>
      (await call(orgId, user, 'GET', `/tickets${query}`, undefined, 200)).body;
    assert.deepEqual(
      (await list(neema)).data.map((ticket: { id: string }) => ticket.id),
      [own.id],
    );
    assert.equal((await list(baraka)).total, 2);
    assert.equal((await list(amina, '?search=rack')).data[0].id, others.id);
    await call(orgId, neema, 'GET', `/tickets/${others.id}`, undefined, 404);
    await call(orgId, zawadi, 'GET', '/tickets', undefined, 403);

    await call(orgId, baraka, 'POST', `/tickets/${own.id}/comments`, { body: '<p>On it</p>' }, 201);
    await call(
      orgId,
      baraka,
      'POST',
      `/tickets/${own.id}/comments`,
      { body: '<p>Cable is frayed</p>', is_internal: true },
      201,
    );
    const comments = async (user: User) =>
      (await call(orgId, user, 'GET', `/tickets/${own.id}/comments`, undefined, 200)).body.map(
        (comment: { body: string }) => comment.body,
      );
    assert.deepEqual(await comments(neema), ['<p>On it</p>']);
    assert.deepEqual(await comments(amina), ['<p>On it</p>', '<p>Cable is frayed</p>']);
    await call(
      orgId,
      neema,
      'POST',
      `/tickets/${own.id}/comments`,
      { body: 'secret', is_internal: true },
      403,
    );
    const answered = (await call(orgId, neema, 'GET', `/tickets/${own.id}`, undefined, 200)).body;
    assert.ok(answered.responded_at, "an agent's public reply is the response");

    // Permissions of the settings and the dashboard.
    await call(orgId, neema, 'GET', '/dashboard', undefined, 403);
    await call(orgId, baraka, 'POST', '/categories', { name: 'Hardware' }, 403);
    await call(orgId, neema, 'PUT', `/tickets/${own.id}`, { priority: 'high' }, 403);
  });

  test('an agent resolves; the reporter confirms, or reopens', async () => {
    const { baraka, neema, orgId } = await acme();
    const ticket = await newTicket(orgId, neema, { assignee_id: baraka.id });
    const set = (user: User, status: string, expected: number) =>
      call(orgId, user, 'PUT', `/tickets/${ticket.id}`, { status }, expected);
    await set(neema, 'in_progress', 403);
    await set(neema, 'resolved', 403);
    assert.ok((await set(baraka, 'in_progress', 200)).body.responded_at);
    const resolved = (await set(baraka, 'resolved', 200)).body;
    assert.ok(resolved.resolved_at);
    const reopened = (await set(neema, 'open', 200)).body;
    assert.equal(reopened.resolved_at, null);
    await set(baraka, 'resolved', 200);
    const closed = (await set(neema, 'closed', 200)).body;
    assert.equal(closed.status, 'closed');
    assert.ok(closed.resolved_at);
  });

  test('transfer and collaborators', async () => {
    const { amina, baraka, juma, neema, orgId } = await acme();
    const ticket = await newTicket(orgId, neema, { assignee_id: baraka.id });
    const path = `/tickets/${ticket.id}/collaborators`;
    const added = (await call(orgId, baraka, 'POST', path, { user_id: juma.id }, 201)).body;
    assert.equal(added.role, 'assistant');
    await call(orgId, baraka, 'POST', path, { user_id: juma.id }, 409);
    await call(orgId, baraka, 'POST', path, { user_id: baraka.id }, 400);
    await call(orgId, neema, 'POST', path, { user_id: amina.id }, 403);
    assert.equal((await call(orgId, neema, 'GET', path, undefined, 200)).body.length, 1);

    const transfer = (user: User, body: unknown, expected: number) =>
      call(orgId, user, 'PUT', `/tickets/${ticket.id}/transfer`, body, expected);
    await transfer(neema, { new_assignee_id: juma.id }, 403);
    await transfer(baraka, { new_assignee_id: neema.id }, 400);
    const moved = (await transfer(baraka, { new_assignee_id: juma.id, reason: 'Night shift' }, 200))
      .body;
    assert.equal(moved.assignee_id, juma.id);
    assert.equal(moved.assignee_name, 'juma');
    assert.deepEqual((await call(orgId, juma, 'GET', path, undefined, 200)).body, []);
    await transfer(baraka, { new_assignee_id: juma.id }, 400);
    const board = (await call(orgId, amina, 'GET', '/dashboard', undefined, 200)).body;
    assert.match(board.recent_activity[0].action, /transferred ticket #1 to juma: Night shift/);

    const again = (await call(orgId, juma, 'POST', path, { user_id: amina.id }, 201)).body;
    await call(orgId, juma, 'DELETE', `${path}/${again.id}`, undefined, 204);
    await call(orgId, juma, 'DELETE', `${path}/${again.id}`, undefined, 404);
  });

  test('settings: agents, categories, one default policy per priority, category links', async () => {
    const { amina, baraka, juma, neema, orgId } = await acme();
    const agents = (await call(orgId, neema, 'GET', '/agents', undefined, 200)).body;
    const jumaAgent = agents.find((agent: { user_id: string }) => agent.user_id === juma.id);
    assert.deepEqual(
      { ...jumaAgent, id: undefined, created_at: undefined },
      {
        id: undefined,
        created_at: undefined,
        user_id: juma.id,
        username: 'juma',
        display_name: 'juma',
        role: 'agent',
        is_active: true,
        active_ticket_count: 0,
        max_tickets: 10,
        specialties: [],
      },
    );
    await call(orgId, amina, 'POST', '/agents', { user_id: juma.id }, 409);
    await newTicket(orgId, neema, { assignee_id: juma.id });
    const changed = (
      await call(
        orgId,
        amina,
        'PUT',
        `/agents/${jumaAgent.id}`,
        { role: 'lead', is_active: false },
        200,
      )
    ).body;
    assert.deepEqual(
      [changed.role, changed.is_active, changed.active_ticket_count],
      ['lead', false, 1],
    );
    const active = async (q = '') =>
      (await call(orgId, neema, 'GET', `/agents/active${q}`, undefined, 200)).body.map(
        (agent: { username: string }) => agent.username,
      );
    assert.deepEqual(await active(), ['baraka']);
    assert.deepEqual(await active('?q=zzz'), []);
    await call(orgId, neema, 'POST', '/tickets', { title: 'a', assignee_id: juma.id }, 400);
    await call(orgId, amina, 'DELETE', `/agents/${jumaAgent.id}`, undefined, 204);

    const category = (await call(orgId, amina, 'POST', '/categories', { name: 'Hardware' }, 201))
      .body;
    await call(orgId, amina, 'POST', '/categories', { name: 'hardware' }, 409);
    await call(
      orgId,
      amina,
      'PUT',
      `/categories/${category.id}/extended`,
      {
        name: 'Devices',
        description: 'Laptops and printers',
      },
      200,
    );
    const found = (await call(orgId, neema, 'GET', '/categories?q=laptop', undefined, 200)).body;
    assert.deepEqual(found, [
      { id: category.id, name: 'Devices', description: 'Laptops and printers' },
    ]);

    const policy = async (name: string, extra: object = {}) =>
      (
        await call(
          orgId,
          amina,
          'POST',
          '/sla-policies',
          {
            name,
            priority: 'high',
            response_minutes: 30,
            resolution_minutes: 240,
            ...extra,
          },
          201,
        )
      ).body;
    const first = await policy('First');
    const second = await policy('Second', { is_default: true });
    const defaults = async () =>
      (await call(orgId, baraka, 'GET', '/sla-policies', undefined, 200)).body
        .filter((entry: { is_default: boolean }) => entry.is_default)
        .map((entry: { name: string }) => entry.name);
    assert.deepEqual(await defaults(), ['Second']);
    assert.equal((await newTicket(orgId, neema, { priority: 'high' })).sla_policy_name, 'Second');
    await call(orgId, amina, 'DELETE', `/sla-policies/${second.id}`, undefined, 204);
    assert.deepEqual(await defaults(), ['First']);

    await call(
      orgId,
      amina,
      'PUT',
      `/categories/${category.id}/sla`,
      { sla_policy_id: first.id },
      200,
    );
    assert.deepEqual((await call(orgId, neema, 'GET', '/category-slas', undefined, 200)).body, [
      {
        category_id: category.id,
        category_name: 'Devices',
        sla_policy_id: first.id,
        sla_policy_name: 'First',
        response_minutes: 30,
        resolution_minutes: 240,
      },
    ]);
    await call(orgId, amina, 'DELETE', `/categories/${category.id}/sla`, undefined, 204);
    assert.deepEqual((await call(orgId, neema, 'GET', '/category-slas', undefined, 200)).body, []);

    const filed = await newTicket(orgId, neema, { category_id: category.id });
    await call(orgId, amina, 'DELETE', `/categories/${category.id}`, undefined, 204);
    const kept = (await call(orgId, neema, 'GET', `/tickets/${filed.id}`, undefined, 200)).body;
    assert.equal(kept.category_id, null);
  });

  test('paging by 20 and the list filters', async () => {
    const { neema, orgId } = await acme();
    for (let index = 1; index <= 21; index += 1) {
      await newTicket(orgId, neema, {
        title: `Ticket ${index}`,
        priority: index === 7 ? 'high' : 'low',
      });
    }
    const page = async (query: string) =>
      (await call(orgId, neema, 'GET', `/tickets${query}`, undefined, 200)).body;
    const first = await page('');
    assert.equal(first.data.length, 20);
    assert.equal(first.total, 21);
    assert.equal(first.data[0].ticket_number, 21, 'newest first');
    assert.deepEqual(
      (await page('?page=2')).data.map((ticket: { title: string }) => ticket.title),
      ['Ticket 1'],
    );
    assert.deepEqual(
      (await page('?priority=high&status=open')).data.map((t: { title: string }) => t.title),
      ['Ticket 7'],
    );
    assert.equal((await page('?search=%2312')).data[0].ticket_number, 12);
  });

  test('bad input is refused with the field named, and stores nothing', async () => {
    const { amina, baraka, neema, orgId } = await acme();
    const ticket = await newTicket(orgId, neema);
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array([1, 2, 3])], { type: 'text/plain' }), 'a.txt');
    const amina_file = await service.call('media', 'POST', '/upload', {
      rawBody: form,
      token: amina.token,
    });
    const cases: [string, string, unknown, number, RegExp][] = [
      ['POST', '/tickets', { title: '' }, 400, /"title" must not be empty/],
      ['POST', '/tickets', { title: 'x'.repeat(100_000) }, 400, /"title" must be at most 200/],
      ['POST', '/tickets', { title: 'a', description: 'x'.repeat(20_001) }, 400, /"description"/],
      ['POST', '/tickets', { title: 'a', priority: 'urgent' }, 400, /"priority" must be one of/],
      ['POST', '/tickets', { title: 'a', category_id: 'nope' }, 400, /"category_id"/],
      [
        'POST',
        '/tickets',
        { title: 'a', assignee_id: neema.id },
        400,
        /"assignee_id".*active agent/,
      ],
      ['POST', '/tickets', { title: 'a', attachments: 'x' }, 400, /"attachments"/],
      [
        'POST',
        '/tickets',
        { title: 'a', attachments: [{ id: 'nope' }] },
        400,
        /attachments\[0\]\.id/,
      ],
      [
        'POST',
        '/tickets',
        { title: 'a', attachments: [{ id: amina_file.body.attachment_id }] },
        403,
        /uploaded/,
      ],
      ['GET', '/tickets?status=bogus', undefined, 400, /"status"/],
      ['GET', '/tickets?page=0', undefined, 400, /"page"/],
      ['PUT', `/tickets/${ticket.id}`, { status: 'done' }, 400, /"status"/],
      ['PUT', `/tickets/${ticket.id}`, {}, 400, /at least one/],
      ['POST', `/tickets/${ticket.id}/comments`, { body: ' ' }, 400, /"body" must not be empty/],
      ['POST', `/tickets/${ticket.id}/comments`, { body: 'x'.repeat(20_001) }, 400, /"body"/],
      [
        'POST',
        `/tickets/${ticket.id}/comments`,
        { body: 'a', is_internal: 'yes' },
        400,
        /"is_internal"/,
      ],
      [
        'POST',
        '/sla-policies',
        { name: 'A', priority: 'low', response_minutes: -1, resolution_minutes: 5 },
        400,
        /"response_minutes"/,
      ],
      [
        'POST',
        '/sla-policies',
        { name: 'A', priority: 'low', response_minutes: 60, resolution_minutes: 5 },
        400,
        /"resolution_minutes" must not be less/,
      ],
      ['POST', '/agents', { user_id: 'stranger' }, 400, /"user_id"/],
    ];
    for (const [method, path, body, status, message] of cases) {
      const user = path.startsWith('/sla') || path.startsWith('/agents') ? amina : neema;
      const answer = await call(orgId, user, method, path, body);
      assert.equal(answer.status, status, `${method} ${path}: ${JSON.stringify(answer.body)}`);
      assert.match(answer.body.error, message, `${method} ${path}`);
    }
    assert.equal((await call(orgId, baraka, 'GET', '/tickets')).body.total, 1);
    assert.deepEqual((await call(orgId, baraka, 'GET', '/sla-policies')).body, []);
    assert.equal(
      (await call(orgId, amina, 'GET', `/tickets/${ticket.id}/comments`)).body.length,
      0,
    );
  });

  test('attachments are the uploaded files, described by the media service', async () => {
    const { neema, orgId } = await acme();
    const form = new FormData();
    form.append('file', new Blob([new Uint8Array(2048)], { type: 'application/pdf' }), 'log.pdf');
    const upload = await service.call('media', 'POST', '/upload', {
      rawBody: form,
      token: neema.token,
    });
    const id = upload.body.attachment_id;
    const ticket = await newTicket(orgId, neema, {
      attachments: [
        { id, file_name: 'renamed.exe', file_size: 1, mime_type: 'x', url: 'http://evil' },
      ],
    });
    const [attachment] = ticket.metadata.attachments;
    assert.deepEqual(
      { ...attachment, url: new URL(attachment.url).pathname },
      {
        id,
        file_name: 'log.pdf',
        file_size: 2048,
        mime_type: 'application/pdf',
        url: `/api/v1/media/${id}`,
      },
    );
    const comment = await call(
      orgId,
      neema,
      'POST',
      `/tickets/${ticket.id}/comments`,
      {
        attachments: [{ id }],
      },
      201,
    );
    assert.equal(comment.body.body, '', 'files alone make a comment');
    assert.equal(comment.body.attachments[0].id, id);
  });
});

describe('helpdesk events', () => {
  test('ticket events reach the people concerned, never the actor; absent people find them stored', async () => {
    const { amina, baraka, juma, neema, orgId } = await acme();
    const sockets = {
      amina: await SocketClient.open(service.service, amina.token),
      baraka: await SocketClient.open(service.service, baraka.token),
      juma: await SocketClient.open(service.service, juma.token),
      neema: await SocketClient.open(service.service, neema.token),
    };
    try {
      const ticket = await newTicket(orgId, neema, {
        description: 'Nothing prints',
        priority: 'high',
      });
      const eventIds = new Set<string>();
      for (const agent of [baraka, juma]) {
        const socket = agent === baraka ? sockets.baraka : sockets.juma;
        const event = await socket.next('helpdesk_event');
        const { event_id: eventId, ...rest } = event.payload;
        eventIds.add(eventId);
        assert.deepEqual(
          { ...rest, data: { ...event.payload.data } },
          {
            target_user: agent.id,
            actor_id: neema.id,
            org_id: orgId,
            ticket_id: ticket.id,
            event_type: 'created',
            title: 'Printer jam',
            data: {
              title: 'Printer jam',
              ticket_number: 1,
              status: 'open',
              priority: 'high',
              description: 'Nothing prints',
              assignee_name: null,
              reporter_name: 'neema',
              category_name: null,
              sla_policy_name: null,
              response_minutes: null,
              response_due_at: null,
              resolution_minutes: null,
              resolution_due_at: null,
            },
          },
        );
      }
      // One happening, one id, whoever is told: windows record it once.
      assert.equal(eventIds.size, 1);
      assert.equal(typeof [...eventIds][0], 'string');

      // baraka takes the ticket himself: neema hears of it, he does not.
      await call(
        orgId,
        baraka,
        'PUT',
        `/tickets/${ticket.id}/assign`,
        { assignee_id: baraka.id },
        200,
      );
      const taken = await sockets.neema.next('helpdesk_event');
      assert.equal(taken.payload.event_type, 'assigned');
      assert.equal(taken.payload.data.assignee_name, 'baraka');

      const comment = (body: object) =>
        call(orgId, baraka, 'POST', `/tickets/${ticket.id}/comments`, body, 201);
      await comment({ body: 'Cable frayed', is_internal: true });
      await comment({ body: 'Replacing the cable' });
      const reply = await sockets.neema.next('helpdesk_event');
      assert.equal(reply.payload.event_type, 'comment_added', 'the internal note told her nothing');

      await call(orgId, baraka, 'PUT', `/tickets/${ticket.id}`, { status: 'resolved' }, 200);
      const resolved = await sockets.neema.next('helpdesk_event');
      assert.equal(resolved.payload.data.status, 'resolved');
      assert.equal(resolved.payload.event_type, 'updated');

      const entry = await call(
        orgId,
        baraka,
        'POST',
        `/tickets/${ticket.id}/collaborators`,
        {
          user_id: amina.id,
        },
        201,
      );
      assert.equal(
        (await sockets.amina.next('helpdesk_event')).payload.event_type,
        'collaborator_added',
      );
      assert.ok(entry.body.id);

      // neema's windows are closed: the service keeps the entry for her.
      await sockets.neema.close();
      await eventually(async () => {
        const open = await service.control('GET', '/control/connections');
        return !open.body.some((entry: { user_id: string }) => entry.user_id === neema.id);
      });
      await call(orgId, amina, 'POST', `/tickets/${ticket.id}/comments`, { body: 'Done?' }, 201);
      const stored = await service.api('GET', `/orgs/${orgId}/notifications`, {
        token: neema.token,
      });
      assert.deepEqual(
        stored.body.map((n: { title: string; severity: string; action_params: unknown }) => [
          n.title,
          n.severity,
          n.action_params,
        ]),
        [['New reply on Ticket #1', 'warning', { ticketId: ticket.id }]],
        'only what she missed while away',
      );
      assert.equal(
        sockets.baraka.events.some(
          (event) => event.type === 'helpdesk_event' && event.payload.actor_id === baraka.id,
        ),
        false,
        'the actor hears nothing of their own change',
      );
    } finally {
      for (const socket of Object.values(sockets)) await socket.close();
    }
  });

  test('remote support from a ticket asks the reporter', async () => {
    const { baraka, neema, orgId } = await acme();
    const ticket = await newTicket(orgId, neema);
    const socket = await SocketClient.open(service.service, neema.token);
    try {
      await call(orgId, neema, 'POST', `/tickets/${ticket.id}/remote-support`, undefined, 403);
      const session = await call(
        orgId,
        baraka,
        'POST',
        `/tickets/${ticket.id}/remote-support`,
        {},
        201,
      );
      assert.equal(session.body.target_user_id, neema.id);
      const request = await socket.next('remote_session_request');
      assert.equal(request.payload.session_id, session.body.id);
      assert.equal(request.payload.reason, 'Ticket #1: Printer jam');
    } finally {
      await socket.close();
    }
  });

  test('the demo has tickets in every status, with notes hidden from the reporter', async () => {
    await service.control('POST', '/control/seed', { fixture: 'demo' });
    const login = async (username: string) =>
      (
        await service.api('POST', '/auth/login', {
          body: { username, password: 'velmora-demo' },
        })
      ).body.token as string;
    const amina = { id: '', token: await login('amina') };
    const neema = { id: '', token: await login('neema') };
    const orgs = await service.api('GET', '/orgs', { token: amina.token });
    const orgId = orgs.body.find((org: { name: string }) => org.name === 'Acme Logistics').id;
    const all = (await call(orgId, amina, 'GET', '/tickets', undefined, 200)).body.data;
    assert.deepEqual([...new Set(all.map((ticket: { status: string }) => ticket.status))].sort(), [
      'closed',
      'in_progress',
      'open',
      'resolved',
      'waiting',
    ]);
    const linked = (await call(orgId, amina, 'GET', '/tickets/demo-ticket-1042', undefined, 200))
      .body;
    assert.equal(linked.ticket_number, 1042);
    const vpn = all.find((ticket: { ticket_number: number }) => ticket.ticket_number === 1039);
    const seen = (await call(orgId, neema, 'GET', `/tickets/${vpn.id}/comments`, undefined, 200))
      .body;
    assert.equal(
      seen.some((comment: { is_internal: boolean }) => comment.is_internal),
      false,
    );
    assert.equal((await newTicket(orgId, neema)).ticket_number, 1044);
  });
});
