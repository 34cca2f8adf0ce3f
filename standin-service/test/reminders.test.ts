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

/** amina runs Acme with baraka and neema; zawadi runs an organisation of her own. */
async function acme() {
  const users = (await service.users('amina', 'baraka', 'neema', 'zawadi')) as Record<
    'amina' | 'baraka' | 'neema' | 'zawadi',
    User
  >;
  const seeded = await service.control('POST', '/control/seed', {
    orgs: [
      {
        name: 'Acme',
        owner: 'amina',
        members: [{ username: 'baraka' }, { username: 'neema' }],
      },
      { name: 'Elsewhere', owner: 'zawadi' },
    ],
  });
  return { ...users, orgId: seeded.body.orgs.acme.id as string };
}

const fired = (socket: SocketClient) =>
  socket.events.filter((event) => event.type === 'reminder_fired');

const inMinutes = async (minutes: number): Promise<string> => {
  const clock = await service.control('GET', '/control/clock');
  return new Date(clock.body.now_ms + minutes * 60_000).toISOString();
};

describe('reminders', () => {
  test('members set, list and delete their own reminders; bad input is refused and stores nothing', async () => {
    const { amina, baraka, zawadi, orgId } = await acme();
    const path = `/orgs/${orgId}/reminders`;
    const fireAt = await inMinutes(30);
    const created = await service.api('POST', path, {
      token: amina.token,
      body: { title: 'Send the depot report', fire_at: fireAt },
    });
    assert.equal(created.status, 201);
    const { id, created_at: _createdAt, ...fields } = created.body;
    assert.deepEqual(fields, {
      org_id: orgId,
      user_id: amina.id,
      title: 'Send the depot report',
      body: null,
      icon: null,
      severity: 'info',
      source_type: null,
      source_id: null,
      fire_at: fireAt,
      action_label: null,
      action_tab: null,
      action_params: null,
      metadata: {},
      status: 'pending',
    });

    const refused: [string, Record<string, unknown>, RegExp][] = [
      ['no title', { fire_at: fireAt }, /"title" is required/],
      ['a long title', { title: 'x'.repeat(201), fire_at: fireAt }, /"title" must be at most 200/],
      ['no time', { title: 'T' }, /"fire_at" is required/],
      ['a time without zone', { title: 'T', fire_at: '2030-06-01 10:00' }, /"fire_at" must be/],
      ['an unknown severity', { title: 'T', fire_at: fireAt, severity: 'loud' }, /"severity"/],
      [
        'a time more than five years ahead',
        { title: 'T', fire_at: await inMinutes(6 * 365 * 24 * 60) },
        /"fire_at" must be at most 5 years from now/,
      ],
      [
        'action parameters as a list',
        { title: 'T', fire_at: fireAt, action_params: ['x'] },
        /"action_params" must be an object/,
      ],
      [
        'metadata as a list',
        { title: 'T', fire_at: fireAt, metadata: [] },
        /"metadata" must be an object/,
      ],
      [
        'oversized metadata',
        { title: 'T', fire_at: fireAt, metadata: { notes: 'x'.repeat(17_000) } },
        /"metadata" must be at most 16 KB/,
      ],
      [
        'participants that are not a list',
        {
          title: 'T',
          fire_at: fireAt,
          source_type: 'scheduled_call',
          metadata: { participants: 'all' },
        },
        /"metadata.participants"/,
      ],
      [
        'a participant from another organisation',
        {
          title: 'T',
          fire_at: fireAt,
          source_type: 'scheduled_call',
          metadata: { participants: [{ id: zawadi.id, display_name: 'zawadi' }] },
        },
        /must be a member of this organization/,
      ],
    ];
    for (const [what, body, error] of refused) {
      const answer = await service.api('POST', path, { token: amina.token, body });
      assert.equal(answer.status, 400, what);
      assert.match(answer.body.error, error, what);
    }

    const later = await service.api('POST', path, {
      token: amina.token,
      body: { title: 'Later', fire_at: await inMinutes(90), severity: 'warning' },
    });
    await service.api('POST', path, {
      token: baraka.token,
      body: { title: "Baraka's own", fire_at: fireAt },
    });
    const list = async (token: string, query = '') =>
      (await service.api('GET', `${path}${query}`, { token })).body.map(
        (reminder: { title: string }) => reminder.title,
      );
    assert.deepEqual(await list(amina.token), ['Send the depot report', 'Later']);
    assert.deepEqual(await list(amina.token, '?status=pending'), [
      'Send the depot report',
      'Later',
    ]);
    assert.deepEqual(await list(amina.token, '?status=fired'), []);
    const badStatus = await service.api('GET', `${path}?status=soon`, { token: amina.token });
    assert.equal(badStatus.status, 400);
    assert.equal(
      (await service.api('GET', path, { token: zawadi.token })).status,
      403,
      'an outsider',
    );

    for (const [who, target] of [
      [baraka, id],
      [amina, 'no-such-reminder'],
    ] as const) {
      const answer = await service.api('DELETE', `${path}/${target}`, { token: who.token });
      assert.equal(answer.status, 404);
      assert.match(answer.body.error, /No reminder of yours/);
    }
    assert.equal(
      (await service.api('DELETE', `${path}/${later.body.id}`, { token: amina.token })).status,
      204,
    );
    assert.deepEqual(await list(amina.token), ['Send the depot report']);
    const jobs = (await service.control('GET', '/control/jobs')).body.filter(
      (job: { kind: string }) => job.kind === 'reminder.fire',
    );
    assert.equal(jobs.length, 2, 'the deleted reminder will not fire');
  });

  test('at its time a reminder fires for its creator, and a scheduled call for its participants too', async () => {
    const { amina, baraka, neema, orgId } = await acme();
    const path = `/orgs/${orgId}/reminders`;
    const sockets = {
      amina: await SocketClient.open(service.service, amina.token),
      baraka: await SocketClient.open(service.service, baraka.token),
      neema: await SocketClient.open(service.service, neema.token),
    };
    try {
      const meeting = await service.api('POST', path, {
        token: amina.token,
        body: {
          title: 'Weekly depot call',
          fire_at: await inMinutes(10),
          source_type: 'scheduled_call',
          action_label: 'Join',
          action_tab: 'calls',
          action_params: { conversationId: 'c-1' },
          metadata: { call_type: 'video', participants: [{ id: baraka.id, display_name: 'B' }] },
        },
      });
      assert.equal(meeting.status, 201, JSON.stringify(meeting.body));
      // The same list on a plain reminder tells no one but its creator.
      const note = await service.api('POST', path, {
        token: amina.token,
        body: {
          title: 'Plain note',
          fire_at: await inMinutes(20),
          metadata: { participants: [{ id: neema.id }] },
        },
      });
      assert.equal(note.status, 201);

      await service.control('POST', '/control/clock', { advance_seconds: 9 * 60 });
      await sleep(100);
      assert.deepEqual(fired(sockets.amina), [], 'nothing fires early');

      await service.control('POST', '/control/clock', { advance_seconds: 12 * 60 });
      const told = await sockets.amina.next(
        'reminder_fired',
        (event) => event.payload.reminder.id === meeting.body.id,
      );
      assert.deepEqual(told.payload.reminder, { ...meeting.body, status: 'fired' });
      const { reminder: _record, ...flat } = told.payload;
      assert.deepEqual(flat, {
        reminder_id: meeting.body.id,
        org_id: orgId,
        title: 'Weekly depot call',
        body: null,
        icon: null,
        severity: 'info',
        action_label: 'Join',
        action_tab: 'calls',
        action_params: { conversationId: 'c-1' },
        source_type: 'scheduled_call',
        source_id: null,
        fire_at: meeting.body.fire_at,
      });
      const heard = await sockets.baraka.next('reminder_fired');
      assert.equal(heard.payload.reminder.id, meeting.body.id);
      await sockets.amina.next(
        'reminder_fired',
        (event) => event.payload.reminder.id === note.body.id,
      );
      await sleep(100);
      assert.deepEqual(fired(sockets.neema), []);
      assert.deepEqual(
        fired(sockets.baraka),
        [],
        'the participant hears of the meeting once and of the plain note not at all',
      );
      const fireds = await service.api('GET', `${path}?status=fired`, { token: amina.token });
      assert.deepEqual(
        fireds.body.map((reminder: { id: string }) => reminder.id),
        [meeting.body.id, note.body.id],
      );
    } finally {
      await Promise.all(Object.values(sockets).map((socket) => socket.close()));
    }
  });

  test('a fired reminder is listed until dismissed; snoozing makes it fire again later', async () => {
    const { amina, baraka, orgId } = await acme();
    const path = `/orgs/${orgId}/reminders`;
    const socket = await SocketClient.open(service.service, amina.token);
    try {
      const overdue = await service.api('POST', path, {
        token: amina.token,
        body: { title: 'Already due', fire_at: await inMinutes(-5) },
      });
      assert.equal(overdue.status, 201, 'a past time is accepted');
      const soon = await service.api('POST', path, {
        token: amina.token,
        body: { title: 'Soon', fire_at: await inMinutes(30) },
      });
      const action = (user: { token: string }, id: string, verb: string, body?: unknown) =>
        service.api('POST', `${path}/${id}/${verb}`, { token: user.token, body });

      await socket.next('reminder_fired', (event) => event.payload.reminder_id === overdue.body.id);
      const firedIds = async () =>
        (await service.api('GET', `${path}?status=fired`, { token: amina.token })).body.map(
          (reminder: { id: string }) => reminder.id,
        );
      assert.deepEqual(await firedIds(), [overdue.body.id]);

      const pendingDismiss = await action(amina, soon.body.id, 'dismiss');
      assert.equal(pendingDismiss.status, 409, 'a pending reminder is deleted, not dismissed');
      assert.equal((await action(baraka, overdue.body.id, 'dismiss')).status, 404);
      assert.equal((await action(amina, overdue.body.id, 'dismiss')).status, 204);
      assert.deepEqual(await firedIds(), []);

      for (const minutes of [0, 10_081, 1.5, '5']) {
        const answer = await action(amina, soon.body.id, 'snooze', { minutes });
        assert.equal(answer.status, 400, String(minutes));
        assert.match(answer.body.error, /"minutes"/);
      }
      assert.equal((await action(baraka, soon.body.id, 'snooze', { minutes: 5 })).status, 404);
      // Snoozed from 30 minutes ahead to 60: nothing at 30, one event at 60.
      const snoozed = await action(amina, soon.body.id, 'snooze', { minutes: 60 });
      assert.equal(snoozed.status, 200);
      const expected = Date.parse(await inMinutes(60));
      assert.ok(Math.abs(Date.parse(snoozed.body.fire_at) - expected) < 1000, 'an hour from now');
      await service.control('POST', '/control/clock', { advance_seconds: 45 * 60 });
      await sleep(100);
      assert.deepEqual(fired(socket), []);
      await service.control('POST', '/control/clock', { advance_seconds: 20 * 60 });
      await socket.next('reminder_fired', (event) => event.payload.reminder_id === soon.body.id);
      // A fired one snoozed is pending again and fires once more.
      await action(amina, soon.body.id, 'snooze', { minutes: 1 });
      assert.deepEqual(await firedIds(), []);
      await service.control('POST', '/control/clock', { advance_seconds: 61 });
      await socket.next('reminder_fired', (event) => event.payload.reminder_id === soon.body.id);
      await sleep(100);
      assert.deepEqual(fired(socket), [], 'each time once');
    } finally {
      await socket.close();
    }
  });
});
