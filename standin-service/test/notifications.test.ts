import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { SocketClient, sleep, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

type User = { id: string; token: string };

/** amina runs Acme with baraka; zawadi runs an organisation of her own. */
async function acme() {
  const users = (await service.users('amina', 'baraka', 'zawadi')) as Record<
    'amina' | 'baraka' | 'zawadi',
    User
  >;
  const seeded = await service.control('POST', '/control/seed', {
    orgs: [
      { name: 'Acme', owner: 'amina', members: [{ username: 'baraka' }] },
      { name: 'Elsewhere', owner: 'zawadi' },
    ],
  });
  return {
    ...users,
    orgId: seeded.body.orgs.acme.id as string,
    otherOrgId: seeded.body.orgs.elsewhere.id as string,
  };
}

const ticket = {
  notification_type: 'ticket_created',
  title: 'New ticket assigned: #7 Printer jam',
  body: 'Printer jam',
  icon: 'Ticket',
  severity: 'warning',
  action_label: 'View Ticket',
  action_tab: 'helpdesk',
  action_params: { ticketId: 't-7' },
  actor_name: 'Baraka',
};

const list = async (orgId: string, user: User, query = '') =>
  (await service.api('GET', `/orgs/${orgId}/notifications${query}`, { token: user.token })).body;

describe('notifications', () => {
  test('each organisation has one channel, kept apart from the conversations', async () => {
    const { amina, baraka, zawadi, orgId, otherOrgId } = await acme();
    const channel = (org: string, user: User) =>
      service.api('GET', `/orgs/${org}/notification-channel`, { token: user.token });
    const first = await channel(orgId, amina);
    assert.equal(first.status, 200);
    assert.ok(first.body.conversation_id);
    assert.deepEqual((await channel(orgId, amina)).body, first.body);
    assert.deepEqual((await channel(orgId, baraka)).body, first.body, 'shared by the members');
    const other = await channel(otherOrgId, zawadi);
    assert.notEqual(other.body.conversation_id, first.body.conversation_id);
    assert.equal((await channel(orgId, zawadi)).status, 403);
    assert.equal((await channel('no-such-org', amina)).status, 404);
    const conversations = await service.api('GET', '/conversations', { token: amina.token });
    assert.deepEqual(conversations.body, []);
  });

  test('a member posts for themself; the stored form comes back with its id; bad input stores nothing', async () => {
    const { amina, baraka, orgId } = await acme();
    const socket = await SocketClient.open(service.service, amina.token);
    try {
      const path = `/orgs/${orgId}/notifications`;
      const posted = await service.api('POST', path, {
        token: amina.token,
        body: { user_id: amina.id, ...ticket },
      });
      assert.equal(posted.status, 201);
      const { id, created_at: createdAt, ...fields } = posted.body;
      assert.ok(id && createdAt);
      assert.deepEqual(fields, { ...ticket, is_read: false });
      assert.deepEqual(await list(orgId, amina), [posted.body]);

      const minimal = await service.api('POST', path, {
        token: amina.token,
        body: { notification_type: 'welcome', title: 'Hi', icon: null, action_tab: null },
      });
      assert.equal(minimal.status, 201);
      assert.equal(minimal.body.body, '');
      assert.equal(minimal.body.severity, 'info');
      assert.equal(minimal.body.action_params, null);

      const refused: [string, Record<string, unknown>, number, RegExp][] = [
        ['for someone else', { ...ticket, user_id: baraka.id }, 403, /for yourself only/],
        ['no title', { ...ticket, title: '' }, 400, /"title" must not be empty/],
        ['no type', { title: 'T' }, 400, /"notification_type" is required/],
        ['an unknown severity', { ...ticket, severity: 'critical' }, 400, /"severity"/],
        ['parameters as a list', { ...ticket, action_params: [1] }, 400, /"action_params"/],
        ['a body of a number', { ...ticket, body: 5 }, 400, /"body" must be text/],
      ];
      for (const [what, body, status, error] of refused) {
        const answer = await service.api('POST', path, { token: amina.token, body });
        assert.equal(answer.status, status, what);
        assert.match(answer.body.error, error, what);
      }
      assert.equal((await list(orgId, amina)).length, 2);
      assert.deepEqual(await list(orgId, baraka), []);
      await sleep(100);
      assert.deepEqual(
        socket.events.filter((event) => event.type === 'org_notification'),
        [],
        'the window that posted shows it already',
      );
    } finally {
      await socket.close();
    }
  });

  test('a notification from the service reaches its user at once', async () => {
    const { amina, baraka, orgId } = await acme();
    const sockets = {
      amina: await SocketClient.open(service.service, amina.token),
      baraka: await SocketClient.open(service.service, baraka.token),
    };
    try {
      const channel = await service.api('GET', `/orgs/${orgId}/notification-channel`, {
        token: amina.token,
      });
      const sent = await service.control('POST', '/control/notifications', {
        org_id: orgId,
        username: 'amina',
        ...ticket,
      });
      assert.equal(sent.status, 201);
      const event = await sockets.amina.next('org_notification');
      assert.deepEqual(event.payload, {
        id: sent.body.id,
        channel_id: channel.body.conversation_id,
        notification: {
          notification_type: 'ticket_created',
          title: ticket.title,
          body: ticket.body,
          icon: 'Ticket',
          is_read: false,
          severity: 'warning',
          action: { label: 'View Ticket', tab: 'helpdesk', params: { ticketId: 't-7' } },
          actor_name: 'Baraka',
        },
        created_at: sent.body.created_at,
      });
      const outsider = await service.control('POST', '/control/notifications', {
        org_id: orgId,
        username: 'zawadi',
        ...ticket,
      });
      assert.equal(outsider.status, 400);
      await sleep(100);
      assert.deepEqual(
        sockets.baraka.events.filter((entry) => entry.type === 'org_notification'),
        [],
      );
    } finally {
      await Promise.all(Object.values(sockets).map((socket) => socket.close()));
    }
  });

  test('read marks touch only the caller’s own; the list pages newest first', async () => {
    const { amina, baraka, orgId } = await acme();
    const send = (username: string, title: string) =>
      service.control('POST', '/control/notifications', {
        org_id: orgId,
        username,
        notification_type: 'info',
        title,
      });
    for (let index = 1; index <= 55; index += 1) await send('amina', `N${index}`);
    const theirs = (await send('baraka', 'For baraka')).body;

    const page = await list(orgId, amina);
    assert.equal(page.length, 50);
    assert.equal(page[0].title, 'N55');
    const rest = await list(orgId, amina, `?before=${page[49].id}`);
    assert.deepEqual(
      rest.map((entry: { title: string }) => entry.title),
      ['N5', 'N4', 'N3', 'N2', 'N1'],
    );
    for (const cursor of ['no-such-id', theirs.id]) {
      const answer = await service.api('GET', `/orgs/${orgId}/notifications?before=${cursor}`, {
        token: amina.token,
      });
      assert.equal(answer.status, 400);
    }

    const read = (user: User, id: string) =>
      service.api('POST', `/orgs/${orgId}/notifications/${id}/read`, { token: user.token });
    assert.equal((await read(amina, theirs.id)).status, 404);
    assert.equal((await read(amina, 'client-made-id')).status, 404);
    assert.equal((await read(amina, page[0].id)).status, 204);
    assert.equal((await read(amina, page[0].id)).status, 204, 'again');
    const unread = async (user: User) =>
      (await list(orgId, user)).filter((entry: { is_read: boolean }) => !entry.is_read).length;
    assert.equal(await unread(amina), 49);

    const readAll = (user: User) =>
      service.api('POST', `/orgs/${orgId}/notifications/read-all`, { token: user.token });
    assert.equal((await readAll(baraka)).status, 204);
    assert.equal(await unread(baraka), 0);
    assert.equal(await unread(amina), 49, 'baraka marks only his own');
    await readAll(amina);
    assert.equal(await unread(amina), 0);
    assert.equal((await list(orgId, amina, `?before=${page[49].id}`))[0].is_read, true);
  });

  test('the demo gives amina a few notifications in Acme, one of them read', async () => {
    const seeded = await service.control('POST', '/control/seed', { fixture: 'demo' });
    const amina = {
      id: seeded.body.users.amina.id,
      token: service.service.ctx.tokens.issue(seeded.body.users.amina.id, 'test').token,
    };
    const entries = await list(seeded.body.orgs['acme-logistics'].id, amina);
    assert.equal(entries.length, 3);
    assert.deepEqual(
      entries.map((entry: { is_read: boolean }) => entry.is_read),
      [false, false, true],
    );
    assert.equal(entries[0].action_tab, 'helpdesk');
    assert.ok(entries[0].action_params.ticketId);
  });
});
