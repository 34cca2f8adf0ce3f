import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { messages } from '../src/areas/chat/records.ts';
import { SocketClient, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

type User = { id: string; token: string };
const textOf = (message: { ciphertext: number[] }) =>
  new TextDecoder().decode(Uint8Array.from(message.ciphertext));
const bytes = (text: string): number[] => [...new TextEncoder().encode(text)];

async function people() {
  const users = await service.users('amina', 'baraka', 'neema', 'juma', 'zawadi');
  return users as Record<'amina' | 'baraka' | 'neema' | 'juma' | 'zawadi', User>;
}

/** A group owned by amina with baraka as its admin and neema as a member. */
async function group(users: Awaited<ReturnType<typeof people>>): Promise<string> {
  const created = await service.api('POST', '/conversations', {
    token: users.amina.token,
    body: {
      conversation_type: 'group',
      name: 'Launch',
      member_ids: [users.baraka.id, users.neema.id],
    },
  });
  assert.equal(created.status, 201);
  const promoted = await service.api(
    'PUT',
    `/conversations/${created.body.id}/members/${users.baraka.id}/role`,
    { token: users.amina.token, body: { role: 'admin' } },
  );
  assert.equal(promoted.status, 204);
  return created.body.id;
}

/** The group as its owner sees it: name and members as "username role status". */
async function state(users: Awaited<ReturnType<typeof people>>, id: string) {
  const names = new Map(Object.entries(users).map(([name, user]) => [user.id, name]));
  const list = await service.api('GET', '/conversations', { token: users.amina.token });
  const found = list.body.find((entry: { id: string }) => entry.id === id);
  return {
    name: found.name,
    members: found.members
      .map(
        (member: { user_id: string; role: string; status: string }) =>
          `${names.get(member.user_id)} ${member.role} ${member.status}`,
      )
      .sort(),
  };
}

const START = ['amina owner accepted', 'baraka admin accepted', 'neema member accepted'];

describe('group management', () => {
  test('the owner and admins manage the group; members, outsiders and the owner are protected', async () => {
    const users = await people();
    type Name = keyof typeof users;
    const cases: {
      what: string;
      as: Name;
      method: string;
      path: (id: string) => string;
      body?: unknown;
      status: number;
      name?: string;
      members?: string[];
    }[] = [
      {
        what: 'member renames',
        as: 'neema',
        method: 'PUT',
        path: (id) => `/conversations/${id}`,
        body: { name: 'Mine' },
        status: 403,
      },
      {
        what: 'member invites',
        as: 'neema',
        method: 'POST',
        path: (id) => `/conversations/${id}/members`,
        body: { user_id: users.juma.id },
        status: 403,
      },
      {
        what: 'member promotes herself',
        as: 'neema',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.neema.id}/role`,
        body: { role: 'admin' },
        status: 403,
      },
      {
        what: 'member removes the admin',
        as: 'neema',
        method: 'DELETE',
        path: (id) => `/conversations/${id}/members/${users.baraka.id}`,
        status: 403,
      },
      {
        what: 'outsider renames',
        as: 'zawadi',
        method: 'PUT',
        path: (id) => `/conversations/${id}`,
        body: { name: 'Mine' },
        status: 403,
      },
      {
        what: 'unknown group',
        as: 'amina',
        method: 'PUT',
        path: () => '/conversations/nope',
        body: { name: 'X' },
        status: 404,
      },
      {
        what: 'nothing to change',
        as: 'amina',
        method: 'PUT',
        path: (id) => `/conversations/${id}`,
        body: {},
        status: 400,
      },
      {
        what: 'admin changes the owner',
        as: 'baraka',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.amina.id}/role`,
        body: { role: 'member' },
        status: 403,
      },
      {
        what: 'admin removes the owner',
        as: 'baraka',
        method: 'DELETE',
        path: (id) => `/conversations/${id}/members/${users.amina.id}`,
        status: 403,
      },
      {
        what: 'admin demotes himself',
        as: 'baraka',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.baraka.id}/role`,
        body: { role: 'member' },
        status: 403,
      },
      {
        what: 'role "owner" cannot be given',
        as: 'amina',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.neema.id}/role`,
        body: { role: 'owner' },
        status: 400,
      },
      {
        what: 'role of an outsider',
        as: 'amina',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.zawadi.id}/role`,
        body: { role: 'admin' },
        status: 404,
      },
      {
        what: 'inviting a member again',
        as: 'baraka',
        method: 'POST',
        path: (id) => `/conversations/${id}/members`,
        body: { user_id: users.neema.id },
        status: 409,
      },
      {
        what: 'inviting an unknown user',
        as: 'baraka',
        method: 'POST',
        path: (id) => `/conversations/${id}/members`,
        body: { user_id: 'nobody' },
        status: 404,
      },
      {
        what: 'the owner leaves',
        as: 'amina',
        method: 'DELETE',
        path: (id) => `/conversations/${id}/members/${users.amina.id}`,
        status: 403,
      },
      {
        what: 'admin renames and sets the picture',
        as: 'baraka',
        method: 'PUT',
        path: (id) => `/conversations/${id}`,
        body: { name: 'Launch 2', avatar_url: 'https://img.example/l.png' },
        status: 200,
        name: 'Launch 2',
      },
      {
        what: 'admin invites',
        as: 'baraka',
        method: 'POST',
        path: (id) => `/conversations/${id}/members`,
        body: { user_id: users.juma.id },
        status: 204,
        members: [...START, 'juma member pending'],
      },
      {
        what: 'admin promotes a member',
        as: 'baraka',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.neema.id}/role`,
        body: { role: 'admin' },
        status: 204,
        members: [START[0]!, START[1]!, 'neema admin accepted'],
      },
      {
        what: 'admin removes a member',
        as: 'baraka',
        method: 'DELETE',
        path: (id) => `/conversations/${id}/members/${users.neema.id}`,
        status: 204,
        members: START.slice(0, 2),
      },
      {
        what: 'a member leaves',
        as: 'neema',
        method: 'DELETE',
        path: (id) => `/conversations/${id}/members/${users.neema.id}`,
        status: 204,
        members: START.slice(0, 2),
      },
      {
        what: 'owner demotes the admin',
        as: 'amina',
        method: 'PUT',
        path: (id) => `/conversations/${id}/members/${users.baraka.id}/role`,
        body: { role: 'member' },
        status: 204,
        members: [START[0]!, 'baraka member accepted', START[2]!],
      },
    ];
    for (const entry of cases) {
      const id = await group(users);
      const answer = await service.api(entry.method, entry.path(id), {
        token: users[entry.as].token,
        ...(entry.body !== undefined ? { body: entry.body } : {}),
      });
      assert.equal(answer.status, entry.status, `${entry.what}: ${JSON.stringify(answer.body)}`);
      if (answer.status >= 400) assert.ok(answer.body.error, entry.what);
      assert.deepEqual(
        await state(users, id),
        { name: entry.name ?? 'Launch', members: [...(entry.members ?? START)].sort() },
        entry.what,
      );
    }

    const direct = await service.api('POST', '/conversations', {
      token: users.amina.token,
      body: { conversation_type: 'direct', member_ids: [users.baraka.id] },
    });
    const renamed = await service.api('PUT', `/conversations/${direct.body.id}`, {
      token: users.amina.token,
      body: { name: 'Us' },
    });
    assert.equal(renamed.status, 400, 'a direct conversation has no name to change');
  });

  test('a removed member loses the history and the list entry', async () => {
    const users = await people();
    const id = await group(users);
    await service.api('DELETE', `/conversations/${id}/members/${users.neema.id}`, {
      token: users.amina.token,
    });
    const history = await service.api('GET', `/conversations/${id}/messages`, {
      token: users.neema.token,
    });
    assert.equal(history.status, 403);
    const list = await service.api('GET', '/conversations', { token: users.neema.token });
    assert.deepEqual(list.body, []);
  });
});

describe('group invitations', () => {
  test('an invitee is told, sees the group as pending, and reads nothing until they accept', async () => {
    const users = await people();
    const id = await group(users);
    const amina = await SocketClient.open(service.service, users.amina.token);
    const juma = await SocketClient.open(service.service, users.juma.token);
    amina.send({
      type: 'send_message',
      payload: { conversation_id: id, message_type: 'text', ciphertext: bytes('Before you came') },
    });
    await amina.next('new_message');

    await service.api('POST', `/conversations/${id}/members`, {
      token: users.baraka.token,
      body: { user_id: users.juma.id },
    });
    const invite = await juma.next('group_invite');
    assert.deepEqual(
      [
        invite.payload.conversation_id,
        invite.payload.conversation_name,
        invite.payload.invited_by.username,
        invite.payload.member_count,
      ],
      [id, 'Launch', 'baraka', 3],
    );
    assert.equal(invite.payload.invited_by.password_hash, undefined);
    const listed = (await service.api('GET', '/conversations', { token: users.juma.token })).body;
    assert.deepEqual(
      listed[0].members.find((member: { user_id: string }) => member.user_id === users.juma.id),
      { user_id: users.juma.id, role: 'member', status: 'pending' },
    );
    const early = await service.api('GET', `/conversations/${id}/messages`, {
      token: users.juma.token,
    });
    assert.equal(early.status, 403);
    juma.send({
      type: 'send_message',
      payload: { conversation_id: id, message_type: 'text', ciphertext: bytes('hi') },
    });
    assert.match((await juma.next('error')).payload.error, /not a member/);
    assert.deepEqual(
      juma.events.filter((event) => event.type !== 'presence_update'),
      [],
      'nothing of the group reached the invitee',
    );

    juma.send({ type: 'accept_group_invite', payload: { conversation_id: id } });
    for (const socket of [amina, juma]) {
      const accepted = await socket.next('group_invite_accepted');
      assert.deepEqual(accepted.payload, { conversation_id: id, user_id: users.juma.id });
      const joined = await socket.next('new_message');
      assert.equal(joined.payload.message.message_type, 'system');
      assert.equal(textOf(joined.payload.message), 'juma joined the group');
    }
    const history = await service.api('GET', `/conversations/${id}/messages`, {
      token: users.juma.token,
    });
    assert.deepEqual(history.body.map(textOf), ['juma joined the group', 'Before you came']);

    juma.send({ type: 'accept_group_invite', payload: { conversation_id: id } });
    assert.match((await juma.next('error')).payload.error, /no pending invitation/);
    await Promise.all([amina.close(), juma.close()]);
  });

  test('a declined invitation tells the inviter, hides the group, and may be sent again', async () => {
    const users = await people();
    const id = await group(users);
    const sockets = {
      amina: await SocketClient.open(service.service, users.amina.token),
      baraka: await SocketClient.open(service.service, users.baraka.token),
      juma: await SocketClient.open(service.service, users.juma.token),
    };
    const invite = () =>
      service.api('POST', `/conversations/${id}/members`, {
        token: users.amina.token,
        body: { user_id: users.juma.id },
      });
    assert.equal((await invite()).status, 204);
    assert.equal((await invite()).status, 409, 'invited already');
    await sockets.juma.next('group_invite');

    sockets.juma.send({ type: 'decline_group_invite', payload: { conversation_id: 'nope' } });
    assert.ok((await sockets.juma.next('error')).payload.error);
    sockets.juma.send({ type: 'decline_group_invite', payload: { conversation_id: id } });
    for (const socket of [sockets.amina, sockets.juma]) {
      const declined = await socket.next('group_invite_declined');
      assert.deepEqual(declined.payload, { conversation_id: id, user_id: users.juma.id });
    }
    assert.deepEqual(
      (await service.api('GET', '/conversations', { token: users.juma.token })).body,
      [],
    );
    assert.deepEqual((await state(users, id)).members, START);
    assert.equal(
      sockets.baraka.events.filter((event) => event.type.startsWith('group_invite')).length,
      0,
      'only the inviter hears of the answer',
    );

    assert.equal((await invite()).status, 204, 'a new invitation after a decline');
    await sockets.juma.next('group_invite');
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });
});

describe('conversation fixtures', () => {
  test('conversations are seeded by username with numbered messages and real attachments', async () => {
    const seeded = await service.control('POST', '/control/seed', {
      users: ['ana', 'ben', 'cleo'].map((username) => ({
        username,
        password: 'fixture-password',
        sign_in: true,
      })),
      conversations: [
        {
          key: 'chat',
          type: 'direct',
          members: ['ana', 'ben'],
          messages: [
            { from: 'ana', text: 'Hello' },
            { from: 'ben', text: 'Hi!' },
          ],
        },
        {
          key: 'long',
          type: 'group',
          name: 'Long',
          members: ['ana', 'ben'],
          admins: ['ben'],
          invited: ['cleo'],
          messages: [
            { from: 'ben', type: 'image', file_name: 'a.png' },
            { from: 'ana', count: 250 },
          ],
        },
      ],
    });
    assert.equal(seeded.status, 200, JSON.stringify(seeded.body));
    const { ana, ben, cleo } = seeded.body.users;
    const { chat, long } = seeded.body.conversations;

    const list = (await service.api('GET', '/conversations', { token: ana.token })).body;
    assert.deepEqual(
      list.map((entry: { id: string }) => entry.id).sort(),
      [long.id, chat.id].sort(),
    );
    const group = list.find((entry: { id: string }) => entry.id === long.id);
    assert.deepEqual(
      group.members.map((member: { user_id: string; role: string; status: string }) => [
        member.user_id,
        member.role,
        member.status,
      ]),
      [
        [ana.id, 'owner', 'accepted'],
        [ben.id, 'admin', 'accepted'],
        [cleo.id, 'member', 'pending'],
      ],
    );
    const newest = await service.api('GET', `/conversations/${long.id}/messages?limit=2`, {
      token: ben.token,
    });
    assert.deepEqual(newest.body.map(textOf), ['Message 250', 'Message 249']);
    assert.ok(newest.body[0].created_at > newest.body[1].created_at);
    const oldest = messages(service.service.ctx).first(
      { conversation_id: long.id },
      { orderBy: ['message_index'] },
    );
    assert.equal(oldest?.message_type, 'image');
    const attachment = JSON.parse(textOf(oldest!));
    assert.deepEqual([attachment.file_name, attachment.mime_type], ['a.png', 'image/png']);
    const picture = await fetch(`${service.service.urls.media}/${attachment.attachment_id}`, {
      headers: { Authorization: `Bearer ${ana.token}` },
    });
    const png = Buffer.from(await picture.arrayBuffer());
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    assert.equal(png.length, attachment.file_size);
    const chatHistory = await service.api('GET', `/conversations/${chat.id}/messages`, {
      token: ben.token,
    });
    assert.deepEqual(chatHistory.body.map(textOf), ['Hi!', 'Hello']);

    const refused = async (conversation: unknown) =>
      (await service.control('POST', '/control/seed', { conversations: [conversation] })).status;
    assert.equal(await refused({ key: 'x', type: 'group', members: ['ana', 'ghost'] }), 404);
    assert.equal(await refused({ key: 'x', type: 'direct', members: ['ana', 'ben', 'cleo'] }), 400);
    assert.equal(
      await refused({
        key: 'x',
        type: 'group',
        members: ['ana'],
        invited: ['cleo'],
        messages: [{ from: 'cleo', text: 'not yet' }],
      }),
      400,
      'an invited user sends nothing',
    );
    assert.equal(
      (await service.api('GET', '/conversations', { token: ana.token })).body.length,
      2,
      'a refused fixture stores nothing',
    );
  });
});

describe('demo conversations', () => {
  test("amina's demo holds direct chats, a team group with pictures and a 10,000-message archive", async () => {
    assert.equal((await service.control('POST', '/control/seed', { fixture: 'demo' })).status, 200);
    const login = await service.api('POST', '/auth/login', {
      body: { username: 'amina', password: 'velmora-demo' },
    });
    const token = login.body.token;
    const list = (await service.api('GET', '/conversations', { token })).body as {
      id: string;
      conversation_type: string;
      name?: string;
      members: { role: string }[];
    }[];
    assert.deepEqual(list.map((entry) => entry.name ?? entry.conversation_type).sort(), [
      'Product Team',
      'Release Archive',
      'direct',
      'direct',
      'direct',
    ]);
    const archive = list.find((entry) => entry.name === 'Release Archive')!;
    assert.equal(messages(service.service.ctx).count({ conversation_id: archive.id }), 10_000);
    const team = list.find((entry) => entry.name === 'Product Team')!;
    assert.deepEqual(team.members.map((member) => member.role).sort(), [
      'admin',
      'member',
      'owner',
    ]);

    const history = (
      await service.api('GET', `/conversations/${team.id}/messages?limit=200`, { token })
    ).body.reverse() as { message_type: string; created_at: string; ciphertext: number[] }[];
    const images = history.filter((message) => message.message_type === 'image');
    assert.equal(images.length, 3);
    const times = images.map((message) => Date.parse(message.created_at));
    assert.ok(times[2]! - times[0]! <= 10_000, 'the three pictures were sent seconds apart');
    const files = history.filter((message) => message.message_type === 'file');
    for (const message of [...images, ...files]) {
      const attachment = JSON.parse(textOf(message));
      const answer = await fetch(`${service.service.urls.media}/${attachment.attachment_id}`, {
        headers: { Authorization: `Bearer ${token}` },
      });
      assert.equal(answer.status, 200, attachment.file_name);
      assert.equal(answer.headers.get('content-type'), attachment.mime_type);
    }
    const pdf = files.find(
      (message) => JSON.parse(textOf(message)).mime_type === 'application/pdf',
    );
    assert.ok(pdf, 'a PDF was shared');
    const pinned = (await service.api('GET', `/conversations/${team.id}/pins`, { token })).body;
    assert.deepEqual(
      pinned.map((pin: { message_id: string }) => pin.message_id),
      [(pdf as unknown as { id: string }).id],
    );
  });
});
