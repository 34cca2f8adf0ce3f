import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { SocketClient, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

const bytes = (text: string): number[] => [...new TextEncoder().encode(text)];
const textOf = (message: { ciphertext: number[] }) =>
  new TextDecoder().decode(Uint8Array.from(message.ciphertext));

async function pair() {
  const { amina, baraka, neema } = await service.users('amina', 'baraka', 'neema');
  const created = await service.api('POST', '/conversations', {
    token: amina!.token,
    body: { conversation_type: 'direct', member_ids: [baraka!.id] },
  });
  assert.equal(created.status, 201);
  const sockets = {
    amina: await SocketClient.open(service.service, amina!.token),
    baraka: await SocketClient.open(service.service, baraka!.token),
  };
  return { amina: amina!, baraka: baraka!, neema: neema!, id: created.body.id as string, sockets };
}

async function send(socket: SocketClient, conversationId: string, text: string, extra = {}) {
  socket.send({
    type: 'send_message',
    payload: {
      conversation_id: conversationId,
      message_type: 'text',
      ciphertext: bytes(text),
      ...extra,
    },
  });
  return (await socket.next('new_message', (event) => textOf(event.payload.message) === text))
    .payload.message;
}

describe('conversations and messages', () => {
  test('a direct conversation exists once per pair; outsiders and unknown ids are refused', async () => {
    const { amina, baraka, neema, id, sockets } = await pair();
    const again = await service.api('POST', '/conversations', {
      token: baraka.token,
      body: { conversation_type: 'direct', member_ids: [amina.id] },
    });
    assert.deepEqual([again.status, again.body.id], [200, id]);
    const list = await service.api('GET', '/conversations', { token: baraka.token });
    assert.deepEqual(
      list.body.map((conversation: { id: string; members: { user_id: string }[] }) => [
        conversation.id,
        conversation.members.map((member) => member.user_id).sort(),
      ]),
      [[id, [amina.id, baraka.id].sort()]],
    );
    const history = (token: string, conversation = id) =>
      service.api('GET', `/conversations/${conversation}/messages`, { token });
    assert.equal((await history(neema.token)).status, 403);
    assert.equal((await history(neema.token, 'no-such-conversation')).status, 404);
    const strangers = await service.api('POST', '/conversations', {
      token: amina.token,
      body: { conversation_type: 'direct', member_ids: ['no-such-user'] },
    });
    assert.equal(strangers.status, 400);
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });

  test("a message reaches every member's windows, the sender's included, and pages back newest first", async () => {
    const { amina, id, sockets } = await pair();
    const first = await send(sockets.amina, id, 'Habari! 👋');
    const echoed = await sockets.baraka.next('new_message');
    assert.equal(echoed.payload.message.id, first.id);
    assert.equal(echoed.payload.sender.username, 'amina');
    assert.equal(textOf(echoed.payload.message), 'Habari! 👋');
    const reply = await send(sockets.baraka, id, 'Nzuri', { reply_to_id: first.id });
    assert.equal(reply.reply_to_id, first.id);
    for (let index = 0; index < 5; index += 1) await send(sockets.amina, id, `note ${index}`);

    const page = await service.api('GET', `/conversations/${id}/messages?limit=3`, {
      token: amina.token,
    });
    assert.deepEqual(page.body.map(textOf), ['note 4', 'note 3', 'note 2']);
    const older = await service.api(
      'GET',
      `/conversations/${id}/messages?limit=3&before=${page.body[2].id}`,
      { token: amina.token },
    );
    assert.deepEqual(older.body.map(textOf), ['note 1', 'note 0', 'Nzuri']);
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });

  test('broken messages get an error and store nothing; the channel goes on', async () => {
    const { amina, neema, id, sockets } = await pair();
    const attempts: [string, unknown][] = [
      ['not UTF-8', { conversation_id: id, message_type: 'text', ciphertext: [0xff, 0xfe] }],
      ['not bytes', { conversation_id: id, message_type: 'text', ciphertext: 'hello' }],
      [
        'a missing attachment',
        {
          conversation_id: id,
          message_type: 'image',
          ciphertext: bytes(JSON.stringify({ attachment_id: 'nope', file_name: 'x.png' })),
        },
      ],
      [
        'an unknown conversation',
        { conversation_id: 'nope', message_type: 'text', ciphertext: bytes('hi') },
      ],
      ['no payload object', []],
    ];
    for (const [what, payload] of attempts) {
      sockets.amina.send({ type: 'send_message', payload });
      const error = await sockets.amina.next('error');
      assert.ok(error.payload.error.length > 0, what);
    }
    const outsider = await SocketClient.open(service.service, neema.token);
    outsider.send({
      type: 'send_message',
      payload: { conversation_id: id, message_type: 'text', ciphertext: bytes('hi') },
    });
    assert.match((await outsider.next('error')).payload.error, /not a member/);
    const history = await service.api('GET', `/conversations/${id}/messages`, {
      token: amina.token,
    });
    assert.deepEqual(history.body, []);
    await send(sockets.amina, id, 'still working');
    await Promise.all([...Object.values(sockets), outsider].map((socket) => socket.close()));
  });

  test('reads, reactions and pins are told to every member; repeats change nothing', async () => {
    const { amina, baraka, id, sockets } = await pair();
    const message = await send(sockets.amina, id, 'Meeting at ten');
    await sockets.baraka.next('new_message');

    sockets.baraka.send({
      type: 'mark_read',
      payload: { conversation_id: id, up_to_message_id: message.id },
    });
    const read = await sockets.amina.next('message_read');
    assert.equal(read.payload.reader_id, baraka.id);
    sockets.baraka.send({
      type: 'mark_read',
      payload: { conversation_id: id, up_to_message_id: message.id },
    });
    const receipts = await service.api('GET', `/messages/${message.id}/read-receipts`, {
      token: amina.token,
    });
    assert.deepEqual(
      receipts.body.map((entry: { user_id: string }) => entry.user_id),
      [baraka.id],
    );
    const [stored] = (
      await service.api('GET', `/conversations/${id}/messages`, { token: amina.token })
    ).body;
    assert.equal(stored.status, 'read');

    sockets.baraka.send({ type: 'add_reaction', payload: { message_id: message.id, emoji: '👍' } });
    await sockets.baraka.next('reaction_added');
    await sockets.amina.next('reaction_added');
    sockets.baraka.send({ type: 'add_reaction', payload: { message_id: message.id, emoji: '👍' } });
    const reactions = await service.api('GET', `/messages/reactions?ids=${message.id},unknown`, {
      token: amina.token,
    });
    assert.deepEqual(reactions.body, { [message.id]: [{ emoji: '👍', user_id: baraka.id }] });

    sockets.amina.send({
      type: 'pin_message',
      payload: { conversation_id: id, message_id: message.id },
    });
    await sockets.baraka.next('message_pinned');
    const pinAgain = await service.api('POST', `/conversations/${id}/pins`, {
      token: baraka.token,
      body: { message_id: message.id },
    });
    assert.equal(pinAgain.status, 204);
    const pinned = await service.api('GET', `/conversations/${id}/pins`, { token: baraka.token });
    assert.deepEqual(
      pinned.body.map((pin: { message_id: string; pinned_by: string }) => [
        pin.message_id,
        pin.pinned_by,
      ]),
      [[message.id, amina.id]],
    );
    assert.equal(
      sockets.baraka.events.filter((event) => event.type === 'message_pinned').length,
      0,
    );
    await service.api('DELETE', `/conversations/${id}/pins/${message.id}`, { token: baraka.token });
    await sockets.amina.next('message_unpinned');

    assert.equal(
      (await service.api('POST', `/favorites/${id}`, { token: amina.token })).status,
      204,
    );
    assert.deepEqual((await service.api('GET', '/favorites', { token: amina.token })).body, [id]);
    assert.deepEqual((await service.api('GET', '/favorites', { token: baraka.token })).body, []);
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });

  test('a file sent in a conversation is readable by its members only', async () => {
    const { amina, baraka, neema, id, sockets } = await pair();
    const form = new FormData();
    form.append('file', new Blob(['%PDF-1.7 plan'], { type: 'application/pdf' }), 'plan.pdf');
    const uploaded = (
      await service.call('media', 'POST', '/upload', { rawBody: form, token: amina.token })
    ).body;
    sockets.amina.send({
      type: 'send_message',
      payload: {
        conversation_id: id,
        message_type: 'file',
        ciphertext: bytes(JSON.stringify(uploaded)),
      },
    });
    await sockets.baraka.next('new_message');
    const read = (token: string) =>
      service.call('media', 'GET', `/${uploaded.attachment_id}`, { token });
    assert.equal((await read(baraka.token)).status, 200);
    assert.equal((await read(neema.token)).status, 403);
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });
});
