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

const credentials = (value: unknown) =>
  Buffer.from(JSON.stringify(value), 'utf8').toString('base64');

/** Acme (amina, baraka) with a shared inbox and a personal one of amina; zawadi runs Elsewhere. */
async function mailboxes() {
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
  const orgId = seeded.body.orgs.acme.id as string;
  const otherOrgId = seeded.body.orgs.elsewhere.id as string;
  const connect = async (user: User, email: string, isShared: boolean) => {
    const answer = await service.api('POST', '/mail/accounts', {
      token: user.token,
      body: {
        org_id: orgId,
        email_address: email,
        provider: 'imap_smtp',
        auth_method: 'app_password',
        credentials: credentials({ password: 'app-password-1' }),
        imap_host: 'mail.acme.test',
        imap_port: 993,
        is_shared: isShared,
      },
    });
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    return answer.body.id as string;
  };
  const shared = await connect(users.amina, 'support@acme.test', true);
  const personal = await connect(users.amina, 'amina@acme.test', false);
  return { ...users, orgId, otherOrgId, shared, personal };
}

async function deliver(accountId: string, fields: Record<string, unknown> = {}) {
  const answer = await service.control('POST', '/control/mail/deliver', {
    account_id: accountId,
    from: { email: 'juma@bandari.test', name: 'Juma Hassan' },
    subject: 'Container cleared',
    text: 'The container cleared customs this morning.',
    ...fields,
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  return answer.body as { thread: { id: string }; message_id_header: string };
}

describe('mail accounts', () => {
  test('credentials are checked, never kept, echoed or logged; bad ones store nothing', async () => {
    const { amina, orgId } = await mailboxes();
    const secret = 'пароль-密码-🔑-Zürich';
    const encoded = credentials({ password: secret });
    const connected = await service.api('POST', '/mail/accounts', {
      token: amina.token,
      body: {
        org_id: orgId,
        email_address: 'Ops@Acme.test',
        provider: 'outlook',
        auth_method: 'basic',
        credentials: encoded,
        smtp_port: 587,
      },
    });
    assert.equal(connected.status, 201);
    assert.equal(connected.body.email_address, 'ops@acme.test');
    assert.equal(connected.body.is_shared, false);
    assert.equal(connected.body.sync_error, '');
    const everything = JSON.stringify([
      connected.body,
      (await service.api('GET', `/mail/orgs/${orgId}/accounts`, { token: amina.token })).body,
      (await service.control('GET', '/control/requests')).body,
    ]);
    assert.ok(!everything.includes(encoded) && !everything.includes(secret));
    assert.ok(!('credentials' in connected.body));

    const base = { org_id: orgId, email_address: 'x@acme.test', provider: 'imap_smtp' };
    const refused: Array<[string, Record<string, unknown>, RegExp]> = [
      ['not Base64', { auth_method: 'basic', credentials: 'not base64!!' }, /Base64/],
      ['not JSON', { auth_method: 'basic', credentials: btoa('password=1') }, /JSON/],
      [
        'not UTF-8',
        { auth_method: 'basic', credentials: Buffer.from([0xff, 0xfe, 0x7b]).toString('base64') },
        /UTF-8/,
      ],
      [
        'no password',
        { auth_method: 'app_password', credentials: credentials({ pass: 'x' }) },
        /"password"/,
      ],
      [
        'no access token',
        { auth_method: 'oauth2', credentials: credentials({ password: 'x' }) },
        /"access_token"/,
      ],
      [
        'unknown provider',
        { auth_method: 'basic', credentials: encoded, provider: 'aol' },
        /"provider"/,
      ],
      [
        'port as text',
        { auth_method: 'basic', credentials: encoded, imap_port: '993' },
        /"imap_port"/,
      ],
    ];
    for (const [name, fields, message] of refused) {
      const answer = await service.api('POST', '/mail/accounts', {
        token: amina.token,
        body: { ...base, ...fields },
      });
      assert.equal(answer.status, 400, name);
      assert.match(answer.body.error, message, name);
    }
    const listed = await service.api('GET', `/mail/orgs/${orgId}/accounts`, { token: amina.token });
    assert.deepEqual(
      listed.body.map((account: { email_address: string }) => account.email_address),
      ['support@acme.test', 'amina@acme.test', 'ops@acme.test'],
    );
  });

  test("a member sees shared mailboxes, not another member's; other organisations are refused", async () => {
    const { amina, baraka, zawadi, orgId, otherOrgId, personal } = await mailboxes();
    const { thread } = await deliver(personal);
    const barakaSees = await service.api('GET', `/mail/orgs/${orgId}/accounts`, {
      token: baraka.token,
    });
    assert.deepEqual(
      barakaSees.body.map((account: { email_address: string }) => account.email_address),
      ['support@acme.test'],
    );
    const cases: Array<[User, string, string, number]> = [
      [baraka, 'GET', `/mail/orgs/${orgId}/threads/${thread.id}`, 404],
      [baraka, 'GET', `/mail/orgs/${orgId}/threads/${thread.id}/messages`, 404],
      [baraka, 'POST', `/mail/orgs/${orgId}/threads/${thread.id}/read`, 404],
      [baraka, 'GET', `/mail/orgs/${orgId}/threads?account_id=${personal}`, 403],
      [baraka, 'POST', `/mail/accounts/${personal}/sync`, 403],
      [baraka, 'DELETE', `/mail/accounts/${personal}`, 403],
      [zawadi, 'GET', `/mail/orgs/${orgId}/threads`, 403],
      [zawadi, 'GET', `/mail/orgs/${otherOrgId}/threads/${thread.id}`, 404],
      [amina, 'GET', `/mail/orgs/${otherOrgId}/threads`, 403],
      [zawadi, 'PUT', `/mail/accounts/${personal}`, 403],
    ];
    for (const [user, method, path, status] of cases) {
      const answer = await service.api(method, path, {
        token: user.token,
        ...(method === 'GET' ? {} : { body: {} }),
      });
      assert.equal(answer.status, status, `${method} ${path}`);
    }
    const all = await service.api('GET', `/mail/orgs/${orgId}/threads`, { token: baraka.token });
    assert.deepEqual(all.body, []);
    const unread = await service.api('GET', `/mail/orgs/${orgId}/unread`, { token: amina.token });
    assert.deepEqual(unread.body, { unread_count: 1 });
    assert.deepEqual(
      (await service.api('GET', `/mail/orgs/${orgId}/unread`, { token: baraka.token })).body,
      { unread_count: 0 },
    );
  });

  test('the owner shares, syncs and disconnects a mailbox; its mail goes with it', async () => {
    const { amina, baraka, orgId, personal } = await mailboxes();
    const { thread } = await deliver(personal);
    const synced = await service.api('POST', `/mail/accounts/${personal}/sync`, {
      token: amina.token,
    });
    assert.ok(synced.body.last_sync_at);
    const shared = await service.api('PUT', `/mail/accounts/${personal}`, {
      token: amina.token,
      body: { display_name: null, is_shared: true },
    });
    assert.deepEqual([shared.body.display_name, shared.body.is_shared], [null, true]);
    const threadPath = `/mail/orgs/${orgId}/threads/${thread.id}`;
    assert.equal((await service.api('GET', threadPath, { token: baraka.token })).status, 200);
    const gone = await service.api('DELETE', `/mail/accounts/${personal}`, { token: amina.token });
    assert.equal(gone.status, 204);
    assert.equal((await service.api('GET', threadPath, { token: amina.token })).status, 404);
    const left = await service.api('GET', `/mail/orgs/${orgId}/accounts`, { token: baraka.token });
    assert.equal(left.body.length, 1);
  });
});

describe('mail threads', () => {
  test('pages never repeat or skip a thread, even when many share a time', async () => {
    const { amina, orgId, shared } = await mailboxes();
    await service.control('POST', '/control/mail/bulk', { account_id: shared, count: 95 });
    // Half of them arrive at the very same moment.
    const { threads } = await import('../src/areas/mail/records.ts');
    const stored = threads(service.service.ctx).all();
    for (const thread of stored.slice(0, 50)) {
      threads(service.service.ctx).update(thread.id, {
        last_message_at: '2026-01-01T00:00:00.000Z',
      });
    }
    const seen: Array<{ id: string; last_message_at: string }> = [];
    for (let offset = 0; ; offset += 30) {
      const page = await service.api(
        'GET',
        `/mail/orgs/${orgId}/threads?folder=inbox&limit=30&offset=${offset}`,
        { token: amina.token },
      );
      assert.equal(page.status, 200);
      seen.push(...page.body);
      if (page.body.length < 30) break;
    }
    assert.equal(seen.length, 95);
    assert.equal(new Set(seen.map((thread) => thread.id)).size, 95);
    for (let index = 1; index < seen.length; index += 1) {
      assert.ok(seen[index - 1]!.last_message_at >= seen[index]!.last_message_at);
    }
    const tooMany = await service.api('GET', `/mail/orgs/${orgId}/threads?limit=101`, {
      token: amina.token,
    });
    assert.equal(tooMany.status, 400);
    const defaultPage = await service.api('GET', `/mail/orgs/${orgId}/threads`, {
      token: amina.token,
    });
    assert.equal(defaultPage.body.length, 30);
  });

  test('folders, unread, starred and search narrow the list', async () => {
    const { amina, orgId, shared } = await mailboxes();
    const invoice = await deliver(shared, {
      subject: 'Invoice INV-22',
      from: { email: 'grace@kilimo.test', name: 'Grace Mollel' },
    });
    const route = await deliver(shared, {
      subject: 'Route change',
      text: 'Road works near MOROGORO',
    });
    const old = await deliver(shared, { subject: 'Old news' });
    const path = `/mail/orgs/${orgId}/threads`;
    const act = (id: string, action: string) =>
      service.api('POST', `${path}/${id}/${action}`, { token: amina.token });
    await act(old.thread.id, 'archive');
    await act(route.thread.id, 'read');
    await act(invoice.thread.id, 'star');
    const subjects = async (query: string) =>
      (await service.api('GET', `${path}?${query}`, { token: amina.token })).body
        .map((thread: { subject: string }) => thread.subject)
        .sort();
    assert.deepEqual(await subjects('folder=inbox'), ['Invoice INV-22', 'Route change']);
    assert.deepEqual(await subjects('folder=archived'), ['Old news']);
    assert.deepEqual(await subjects('folder=starred'), ['Invoice INV-22']);
    assert.deepEqual(await subjects('folder=inbox&is_unread=true'), ['Invoice INV-22']);
    assert.deepEqual(await subjects('folder=inbox&is_unread=false'), ['Route change']);
    assert.deepEqual(await subjects('search=morogoro'), ['Route change']);
    assert.deepEqual(await subjects('search=GRACE'), ['Invoice INV-22']);
    assert.deepEqual(await subjects('search=nothing-like-this'), []);
    assert.equal(
      (await service.api('GET', `${path}?folder=spam`, { token: amina.token })).status,
      400,
    );
    // Star toggles; status, labels and notes stay with the thread.
    assert.equal((await act(invoice.thread.id, 'star')).body.is_starred, false);
    const status = await service.api('PUT', `${path}/${invoice.thread.id}/status`, {
      token: amina.token,
      body: { status: 'resolved' },
    });
    assert.equal(status.body.status, 'resolved');
    const note = await service.api('POST', `${path}/${invoice.thread.id}/comments`, {
      token: amina.token,
      body: { body: 'Paid on Friday' },
    });
    assert.equal(note.status, 201);
    assert.deepEqual(Object.keys(note.body).sort(), ['body', 'created_at', 'id']);
    const deleted = await service.api('DELETE', `${path}/${invoice.thread.id}`, {
      token: amina.token,
    });
    assert.equal(deleted.status, 204);
    assert.equal(
      (await service.api('GET', `${path}/${invoice.thread.id}`, { token: amina.token })).status,
      404,
    );
  });
});

describe('mail delivery and sending', () => {
  test('incoming mail and read receipts reach only members who may read the mailbox', async () => {
    const { amina, baraka, zawadi, orgId, shared, personal } = await mailboxes();
    const sockets = {
      amina: await SocketClient.open(service.service, amina.token),
      baraka: await SocketClient.open(service.service, baraka.token),
      zawadi: await SocketClient.open(service.service, zawadi.token),
    };
    const first = await deliver(shared);
    const received = await sockets.baraka.next('email_received');
    assert.equal(received.payload.thread_id, first.thread.id);
    assert.equal(received.payload.account_id, shared);
    assert.equal(received.payload.from_name, 'Juma Hassan');
    await sockets.amina.next('email_received');
    // A reply from outside joins the thread it answers.
    const answer = await deliver(shared, {
      subject: 'RE: Container cleared',
      in_reply_to: first.message_id_header,
    });
    assert.equal(answer.thread.id, first.thread.id);
    // Without headers, mail joins a thread of its subject only when its sender is in it.
    assert.equal((await deliver(shared)).thread.id, first.thread.id);
    const stranger = await deliver(shared, { from: 'someone@else.test' });
    assert.notEqual(stranger.thread.id, first.thread.id);
    await deliver(personal, { subject: 'Private' });
    await sockets.amina.next('email_received', (event) => event.payload.account_id === personal);
    await service.api('POST', `/mail/orgs/${orgId}/threads/${first.thread.id}/read`, {
      token: baraka.token,
    });
    await sockets.amina.next('email_read', (event) => event.payload.thread_id === first.thread.id);
    const assigned = await service.api(
      'POST',
      `/mail/orgs/${orgId}/threads/${first.thread.id}/assign`,
      { token: amina.token, body: { assigned_to: baraka.id } },
    );
    assert.deepEqual([assigned.body.assigned_to, assigned.body.status], [baraka.id, 'pending']);
    const told = await sockets.baraka.next('email_assigned');
    assert.deepEqual(told.payload, {
      thread_id: first.thread.id,
      account_id: shared,
      assigned_to: baraka.id,
    });
    const outsider = await service.api(
      'POST',
      `/mail/orgs/${orgId}/threads/${first.thread.id}/assign`,
      { token: amina.token, body: { assigned_to: zawadi.id } },
    );
    assert.equal(outsider.status, 400);
    await sleep(100);
    assert.ok(!sockets.baraka.events.some((event) => event.payload?.account_id === personal));
    assert.ok(!sockets.zawadi.events.some((event) => String(event.type).startsWith('email_')));
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });

  test("a reply joins its thread, is stored oldest-first and tells the mailbox's readers", async () => {
    const { amina, baraka, zawadi, orgId, shared, personal } = await mailboxes();
    const incoming = await deliver(shared, { cc: [{ email: 'lucy@ledgerly.test', name: 'Lucy' }] });
    const sockets = {
      baraka: await SocketClient.open(service.service, baraka.token),
      zawadi: await SocketClient.open(service.service, zawadi.token),
    };
    const send = (token: string, body: Record<string, unknown>) =>
      service.api('POST', `/mail/orgs/${orgId}/send`, { token, body });
    const reply = await send(amina.token, {
      account_id: shared,
      thread_id: incoming.thread.id,
      reply_to_message_id: incoming.message_id_header,
      to_addresses: [{ email: 'juma@bandari.test' }],
      cc_addresses: [{ email: 'lucy@ledgerly.test', name: 'Lucy' }],
      subject: 'Re: Container cleared',
      body_text: 'Thanks, trucks are on the way.',
      body_html: '<p>Thanks, trucks are on the way.</p>',
    });
    assert.equal(reply.status, 201, JSON.stringify(reply.body));
    assert.equal(reply.body.thread_id, incoming.thread.id);
    const sent = await sockets.baraka.next('email_sent');
    assert.equal(sent.payload.thread_id, incoming.thread.id);
    const messages = await service.api(
      'GET',
      `/mail/orgs/${orgId}/threads/${incoming.thread.id}/messages`,
      { token: baraka.token },
    );
    assert.deepEqual(
      messages.body.map((message: { from_address: string }) => message.from_address),
      ['juma@bandari.test', 'support@acme.test'],
    );
    const thread = await service.api('GET', `/mail/orgs/${orgId}/threads/${incoming.thread.id}`, {
      token: amina.token,
    });
    assert.equal(thread.body.message_count, 2);

    // New mail from a personal mailbox starts a thread in "sent" that only its owner hears of.
    const fresh = await send(amina.token, {
      account_id: personal,
      to_addresses: [{ email: 'grace@kilimo.test', name: 'Grace' }],
      subject: 'Lunch',
      body_text: 'Friday?',
    });
    assert.equal(fresh.status, 201);
    const inSent = await service.api('GET', `/mail/orgs/${orgId}/threads?folder=sent`, {
      token: amina.token,
    });
    assert.deepEqual(
      inSent.body.map((t: { subject: string }) => t.subject),
      ['Lunch'],
    );
    const suggestions = await service.api('GET', '/mail/contacts/search?q=gra', {
      token: amina.token,
    });
    assert.deepEqual(suggestions.body, [
      { display_name: 'Grace', email_address: 'grace@kilimo.test', interaction_count: 1 },
    ]);
    assert.deepEqual(
      (await service.api('GET', '/mail/contacts/search?q=gra', { token: baraka.token })).body,
      [],
    );

    const refusals: Array<[string, Record<string, unknown>, number, RegExp]> = [
      [
        baraka.token,
        { account_id: personal, to_addresses: [{ email: 'a@b.test' }] },
        403,
        /not shared/,
      ],
      [
        amina.token,
        { account_id: shared, to_addresses: [{ email: 'a@b.test' }, { email: 'juma at bandari' }] },
        400,
        /"juma at bandari"/,
      ],
      [amina.token, { account_id: shared, to_addresses: [] }, 400, /at least one/],
      [
        amina.token,
        {
          account_id: shared,
          to_addresses: [{ email: 'a@b.test' }],
          thread_id: fresh.body.thread_id,
        },
        400,
        /thread/,
      ],
      [
        amina.token,
        {
          account_id: shared,
          to_addresses: [{ email: 'a@b.test' }],
          attachments: [{ attachment_id: 'nope' }],
        },
        400,
        /"nope"/,
      ],
    ].map(([token, body, status, message]) => [
      token as string,
      body as Record<string, unknown>,
      status as number,
      message as RegExp,
    ]);
    for (const [token, body, status, message] of refusals) {
      const answer = await send(token, body);
      assert.equal(answer.status, status, JSON.stringify(body));
      assert.match(answer.body.error, message);
    }
    await sleep(100);
    assert.equal(sockets.baraka.events.filter((event) => event.type === 'email_sent').length, 0);
    assert.equal(sockets.zawadi.events.length, 0);
    await Promise.all(Object.values(sockets).map((socket) => socket.close()));
  });

  test('attachments: uploads go out with mail; downloads carry a safe name and only to readers', async () => {
    const { amina, baraka, orgId, shared, personal } = await mailboxes();
    const form = new FormData();
    form.append('file', new Blob(['%PDF-1.7 quote'], { type: 'application/pdf' }), 'quote.pdf');
    const uploaded = await service.call('media', 'POST', '/upload', {
      rawBody: form,
      token: amina.token,
    });
    const sent = await service.api('POST', `/mail/orgs/${orgId}/send`, {
      token: amina.token,
      body: {
        account_id: shared,
        to_addresses: [{ email: 'peter@safirihub.test' }],
        subject: 'Quote',
        body_text: 'Attached.',
        attachments: [
          {
            attachment_id: uploaded.body.attachment_id,
            file_name: 'quote.pdf',
            mime_type: 'application/pdf',
            size_bytes: 14,
          },
        ],
      },
    });
    assert.equal(sent.status, 201);
    const listed = await service.api(
      'GET',
      `/mail/orgs/${orgId}/messages/${sent.body.message_id}/attachments`,
      {
        token: baraka.token,
      },
    );
    assert.deepEqual(
      listed.body.map((a: { file_name: string; size_bytes: number }) => [
        a.file_name,
        a.size_bytes,
      ]),
      [['quote.pdf', 14]],
    );

    const hostile = await deliver(personal, {
      attachments: [
        {
          file_name: '../../etc/\u202Epasswd\r\n.exe',
          mime_type: 'text/plain',
          content_base64: btoa('root:x:0:0'),
        },
      ],
    });
    const messages = await service.api(
      'GET',
      `/mail/orgs/${orgId}/threads/${hostile.thread.id}/messages`,
      { token: amina.token },
    );
    const [attachment] = (
      await service.api('GET', `/mail/orgs/${orgId}/messages/${messages.body[0].id}/attachments`, {
        token: amina.token,
      })
    ).body;
    const path = `/mail/orgs/${orgId}/attachments/${attachment.id}/download`;
    const file = await service.api('GET', path, { token: amina.token });
    assert.equal(file.status, 200);
    assert.equal(file.body, 'root:x:0:0');
    assert.equal(file.headers.get('content-type')?.split(';')[0], 'text/plain');
    assert.equal(file.headers.get('x-content-type-options'), 'nosniff');
    const disposition = file.headers.get('content-disposition') ?? '';
    assert.match(
      disposition,
      /^attachment; filename="passwd\.exe"; filename\*=UTF-8''passwd\.exe$/,
    );
    assert.equal((await service.api('GET', path, { token: baraka.token })).status, 404);
    assert.equal((await service.api('GET', path)).status, 401);
  });
});
