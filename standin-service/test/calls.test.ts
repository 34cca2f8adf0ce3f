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
const textOf = (message: { ciphertext: number[] }) =>
  new TextDecoder().decode(Uint8Array.from(message.ciphertext));

async function people() {
  const users = await service.users('amina', 'baraka', 'neema');
  return users as Record<'amina' | 'baraka' | 'neema', User>;
}

const open = (user: User) => SocketClient.open(service.service, user.token);

function offer(
  socket: SocketClient,
  callId: string,
  calleeId: string,
  extra: Record<string, unknown> = {},
) {
  socket.send({
    type: 'call_offer',
    payload: {
      call_id: callId,
      callee_id: calleeId,
      call_type: 'voice',
      sdp: 'offer-sdp',
      ...extra,
    },
  });
}

const candidate = (socket: SocketClient, callId: string, text: string) =>
  socket.send({ type: 'ice_candidate', payload: { call_id: callId, candidate: text } });

/** Lets in-flight frames arrive, then checks that none of this type came. */
async function nothing(socket: SocketClient, type: string) {
  await sleep(100);
  assert.deepEqual(
    socket.events.filter((event) => event.type === type),
    [],
    `no ${type} was expected`,
  );
}

/** The newest message of the conversation, as its member reads it. */
async function lastLine(token: string, conversationId: string) {
  const history = await service.api('GET', `/conversations/${conversationId}/messages?limit=1`, {
    token,
  });
  const [message] = history.body;
  return message && { text: textOf(message), type: message.message_type, from: message.sender_id };
}

async function direct(from: User, to: User): Promise<string> {
  const created = await service.api('POST', '/conversations', {
    token: from.token,
    body: { conversation_type: 'direct', member_ids: [to.id] },
  });
  return created.body.id;
}

describe('call signalling', () => {
  test("an offer rings every callee window, the answer goes to the caller and silences the callee's other windows, candidates stay between the two windows", async () => {
    const { amina, baraka, neema } = await people();
    const caller = await open(amina);
    const [first, second] = [await open(baraka), await open(baraka)];
    const outsider = await open(neema);
    try {
      offer(caller, 'c1', baraka.id, { call_type: 'video' });
      for (const window of [first, second]) {
        const ringing = await window.next('incoming_call');
        assert.deepEqual(ringing.payload, {
          call_id: 'c1',
          caller: { id: amina.id, username: 'amina', display_name: 'amina' },
          call_type: 'video',
          sdp: 'offer-sdp',
        });
      }
      candidate(caller, 'c1', 'caller-early');
      for (const window of [first, second]) {
        const relayed = await window.next('ice_candidate');
        assert.deepEqual(relayed.payload, { call_id: 'c1', candidate: 'caller-early' });
      }

      // Ringing time does not count toward the call's length.
      await service.control('POST', '/control/clock', { advance_seconds: 30 });
      first.send({ type: 'call_answer', payload: { call_id: 'c1', sdp: 'answer-sdp' } });
      const answered = await caller.next('call_answered');
      assert.deepEqual(answered.payload, { call_id: 'c1', sdp: 'answer-sdp' });
      const elsewhere = await second.next('call_ended');
      assert.deepEqual(elsewhere.payload, { call_id: 'c1', reason: 'answered_elsewhere' });
      await nothing(first, 'call_ended');

      candidate(caller, 'c1', 'caller-late');
      candidate(first, 'c1', 'callee');
      candidate(second, 'c1', 'not-in-the-call');
      candidate(outsider, 'c1', 'outsider');
      assert.equal((await first.next('ice_candidate')).payload.candidate, 'caller-late');
      assert.equal((await caller.next('ice_candidate')).payload.candidate, 'callee');
      assert.match((await outsider.next('error')).payload.error, /not in this call/);
      second.send({ type: 'call_answer', payload: { call_id: 'c1', sdp: 'late' } });
      assert.match((await second.next('error')).payload.error, /already been answered/);
      await nothing(second, 'ice_candidate');
      await nothing(caller, 'ice_candidate');

      const calls = await service.control('GET', '/control/calls');
      assert.deepEqual(
        calls.body.map((call: { call_id: string; state: string }) => [call.call_id, call.state]),
        [['c1', 'active']],
      );

      await service.control('POST', '/control/clock', { advance_seconds: 125 });
      caller.send({ type: 'call_hangup', payload: { call_id: 'c1' } });
      assert.deepEqual((await first.next('call_ended')).payload, {
        call_id: 'c1',
        reason: 'hangup',
      });
      // The history line arrives as a new message in the direct conversation, made for it.
      const line = await first.next('new_message');
      assert.equal(line.payload.message.message_type, 'system');
      assert.equal(line.payload.message.sender_id, amina.id);
      assert.equal(textOf(line.payload.message), '📹 Video call · 2:05');
      const list = await service.api('GET', '/conversations', { token: amina.token });
      assert.deepEqual(
        list.body.map((entry: { id: string; conversation_type: string }) => [
          entry.id,
          entry.conversation_type,
        ]),
        [[line.payload.message.conversation_id, 'direct']],
      );
      assert.deepEqual((await service.control('GET', '/control/calls')).body, []);
      // A message about a call that is over is ignored.
      caller.send({ type: 'call_hangup', payload: { call_id: 'c1' } });
      await nothing(caller, 'error');
    } finally {
      await Promise.all([caller, first, second, outsider].map((socket) => socket.close()));
    }
  });

  test('each way a call ends tells the other side why and leaves its line in the history', async () => {
    const { amina, baraka, neema } = await people();
    const team = await service.api('POST', '/conversations', {
      token: amina.token,
      body: { conversation_type: 'group', name: 'Depot', member_ids: [baraka.id, neema.id] },
    });
    const pair = await direct(amina, baraka);
    type Windows = { caller: SocketClient; first: SocketClient; second: SocketClient };
    const cases: {
      what: string;
      type?: 'video';
      inGroup?: boolean;
      /** Seconds of conversation after the answer by the first callee window. */
      talk?: number;
      end: (windows: Windows, callId: string) => unknown;
      told: (windows: Windows) => SocketClient[];
      reason: string;
      line: string;
    }[] = [
      {
        what: 'the callee declines',
        end: ({ first }, id) => first.send({ type: 'call_hangup', payload: { call_id: id } }),
        told: ({ caller, second }) => [caller, second],
        reason: 'declined',
        line: '📞 Voice call · Declined',
      },
      {
        what: 'the caller gives up',
        type: 'video',
        inGroup: true,
        end: ({ caller }, id) => caller.send({ type: 'call_hangup', payload: { call_id: id } }),
        told: ({ first, second }) => [first, second],
        reason: 'cancelled',
        line: '📹 Video call · Cancelled',
      },
      {
        what: 'the callee reports being busy',
        end: ({ second }, id) =>
          second.send({ type: 'call_hangup', payload: { call_id: id, reason: 'busy' } }),
        told: ({ caller }) => [caller],
        reason: 'busy',
        line: '📞 Voice call · Missed',
      },
      {
        what: 'nobody answers for 45 seconds',
        end: () => service.control('POST', '/control/clock', { advance_seconds: 45 }),
        told: ({ caller, first, second }) => [caller, first, second],
        reason: 'no_answer',
        line: '📞 Voice call · Missed',
      },
      {
        what: "the caller's window goes away while it rings",
        end: ({ caller }) => caller.close(),
        told: ({ first, second }) => [first, second],
        reason: 'disconnected',
        line: '📞 Voice call · Missed',
      },
      {
        what: "the callee's last window goes away while it rings",
        end: async ({ first, second }) => {
          await first.close();
          await sleep(50);
          // One window left: it still rings.
          assert.equal((await service.control('GET', '/control/calls')).body.length, 1);
          await second.close();
        },
        told: ({ caller }) => [caller],
        reason: 'disconnected',
        line: '📞 Voice call · Missed',
      },
      {
        what: 'the callee hangs up after talking',
        type: 'video',
        talk: 42,
        end: ({ first }, id) => first.send({ type: 'call_hangup', payload: { call_id: id } }),
        told: ({ caller }) => [caller],
        reason: 'hangup',
        line: '📹 Video call · 0:42',
      },
      {
        what: 'the answering window goes away mid-call',
        talk: 61,
        end: ({ first }) => first.close(),
        told: ({ caller }) => [caller],
        reason: 'disconnected',
        line: '📞 Voice call · 1:01',
      },
    ];
    for (const [index, entry] of cases.entries()) {
      const callId = `call-${index}`;
      const windows = {
        caller: await open(amina),
        first: await open(baraka),
        second: await open(baraka),
      };
      try {
        offer(windows.caller, callId, baraka.id, {
          call_type: entry.type ?? 'voice',
          ...(entry.inGroup ? { conversation_id: team.body.id } : {}),
        });
        await windows.first.next('incoming_call');
        await windows.second.next('incoming_call');
        if (entry.talk !== undefined) {
          windows.first.send({ type: 'call_answer', payload: { call_id: callId, sdp: 'answer' } });
          await windows.caller.next('call_answered');
          await service.control('POST', '/control/clock', { advance_seconds: entry.talk });
        }
        await entry.end(windows, callId);
        for (const window of entry.told(windows)) {
          const ended = await window.next(
            'call_ended',
            (event) => event.payload.reason !== 'answered_elsewhere',
          );
          assert.deepEqual(ended.payload, { call_id: callId, reason: entry.reason }, entry.what);
        }
        const conversation = entry.inGroup ? team.body.id : pair;
        assert.deepEqual(
          await lastLine(amina.token, conversation),
          { text: entry.line, type: 'system', from: amina.id },
          entry.what,
        );
        assert.deepEqual((await service.control('GET', '/control/calls')).body, [], entry.what);
      } finally {
        await Promise.all(Object.values(windows).map((window) => window.close()));
      }
    }
  });

  test('a busy callee is not rung: the caller hears "busy" and the call is recorded as missed', async () => {
    const { amina, baraka, neema } = await people();
    const [caller, callee, third] = [await open(amina), await open(baraka), await open(neema)];
    try {
      offer(caller, 'first', baraka.id);
      await callee.next('incoming_call');
      offer(third, 'second', baraka.id, { call_type: 'video' });
      assert.deepEqual((await third.next('call_ended')).payload, {
        call_id: 'second',
        reason: 'busy',
      });
      const missed = await third.next('new_message');
      assert.equal(textOf(missed.payload.message), '📹 Video call · Missed');
      assert.equal(missed.payload.message.sender_id, neema.id);
      await nothing(callee, 'incoming_call');
      // The first call still rings.
      callee.send({ type: 'call_answer', payload: { call_id: 'first', sdp: 'a' } });
      await caller.next('call_answered');
    } finally {
      await Promise.all([caller, callee, third].map((socket) => socket.close()));
    }
  });

  test('offers that cannot ring answer the caller with an error and ring no one', async () => {
    const { amina, baraka, neema } = await people();
    const stranger = await service.api('POST', '/conversations', {
      token: baraka.token,
      body: { conversation_type: 'group', name: 'Not amina', member_ids: [neema.id] },
    });
    const [caller, callee] = [await open(amina), await open(baraka)];
    try {
      offer(caller, 'taken', neema.id);
      const cases: [string, Record<string, unknown>, RegExp][] = [
        ['yourself', { call_id: 'x1', callee_id: amina.id }, /cannot call yourself/],
        ['an unknown user', { call_id: 'x2', callee_id: 'nobody' }, /No user has this id/],
        [
          'no description',
          { call_id: 'x3', callee_id: baraka.id, sdp: '' },
          /"sdp" must not be empty/,
        ],
        [
          'a third call type',
          { call_id: 'x4', callee_id: baraka.id, call_type: 'fax' },
          /"call_type" must be one of/,
        ],
        ['no call id', { call_id: undefined, callee_id: baraka.id }, /"call_id" is required/],
        ['a call id under way', { call_id: 'taken', callee_id: baraka.id }, /already under way/],
        [
          'a conversation of others',
          { call_id: 'x5', callee_id: baraka.id, conversation_id: stranger.body.id },
          /not a member of this conversation/,
        ],
      ];
      for (const [what, payload, error] of cases) {
        offer(caller, String(payload.call_id), String(payload.callee_id), payload);
        assert.match((await caller.next('error')).payload.error, error, what);
      }
      // The caller is still ringing neema, so a second call of theirs is refused too.
      offer(caller, 'x6', baraka.id);
      assert.match((await caller.next('error')).payload.error, /already in a call/);
      await nothing(callee, 'incoming_call');
      assert.deepEqual(
        (await service.control('GET', '/control/calls')).body.map(
          (call: { call_id: string }) => call.call_id,
        ),
        ['taken'],
      );
    } finally {
      await Promise.all([caller.close(), callee.close()]);
    }
  });
});

describe('demo data', () => {
  test("amina's demo holds a finished video call, a missed voice call and tomorrow's team meeting", async () => {
    assert.equal((await service.control('POST', '/control/seed', { fixture: 'demo' })).status, 200);
    const login = await service.api('POST', '/auth/login', {
      body: { username: 'amina', password: 'velmora-demo' },
    });
    const token = login.body.token;
    const lines: string[] = [];
    for (const conversation of (await service.api('GET', '/conversations', { token })).body) {
      if (conversation.conversation_type !== 'direct') continue;
      const history = await service.api('GET', `/conversations/${conversation.id}/messages`, {
        token,
      });
      for (const message of history.body) {
        if (message.message_type === 'system') lines.push(textOf(message));
      }
    }
    assert.deepEqual(lines.sort(), ['📞 Voice call · Missed', '📹 Video call · 12:48']);

    const orgs = await service.api('GET', '/orgs', { token });
    const acme = orgs.body.find((org: { slug: string }) => org.slug === 'acme-logistics');
    const pending = await service.api('GET', `/orgs/${acme.id}/reminders?status=pending`, {
      token,
    });
    assert.equal(pending.body.length, 1);
    const [meeting] = pending.body;
    assert.equal(meeting.source_type, 'scheduled_call');
    assert.equal(meeting.metadata.participants.length, 2);
    const at = new Date(meeting.fire_at);
    assert.equal(at.getHours(), 10);
    assert.ok(at.getTime() > Date.now(), 'the meeting is ahead');
  });
});
