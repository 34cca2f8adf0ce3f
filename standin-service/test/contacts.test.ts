import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

type User = { id: string; token: string };

async function people() {
  return (await service.users('amina', 'baraka', 'neema')) as Record<
    'amina' | 'baraka' | 'neema',
    User
  >;
}

async function newContact(user: User, name: string, lists: Record<string, object[]> = {}) {
  const created = await service.api('POST', '/contacts/address-book', {
    token: user.token,
    body: { display_name: name },
  });
  assert.equal(created.status, 201, JSON.stringify(created.body));
  for (const [list, entries] of Object.entries(lists)) {
    for (const entry of entries) {
      const added = await service.api('POST', `/contacts/${created.body.id}/${list}`, {
        token: user.token,
        body: entry,
      });
      assert.equal(added.status, 201, `${list}: ${JSON.stringify(added.body)}`);
    }
  }
  return created.body.id as string;
}

const details = async (user: User, id: string) =>
  (await service.api('GET', `/contacts/${id}/details`, { token: user.token })).body;

describe('platform contacts', () => {
  test('add, search, favourite, block and remove; the unified list follows', async () => {
    const { amina, baraka, neema } = await people();
    const found = await service.api('GET', '/contacts/search?q=BARA', { token: amina.token });
    assert.deepEqual(
      found.body.map((entry: { user: { username: string } }) => entry.user.username),
      ['baraka'],
    );
    assert.deepEqual(Object.keys(found.body[0].user).sort(), [
      'avatar_url',
      'display_name',
      'id',
      'status_text',
      'username',
    ]);
    const add = (user_id: string) =>
      service.api('POST', '/contacts', { token: amina.token, body: { user_id } });
    assert.equal((await add(baraka.id)).status, 201);
    assert.equal((await add(neema.id)).status, 201);
    assert.equal((await add(baraka.id)).status, 409);
    assert.equal((await add(amina.id)).status, 400);
    assert.equal((await add('no-such-user')).status, 404);
    await service.api('POST', `/contacts/${baraka.id}/favorite`, { token: amina.token });
    await service.api('POST', `/contacts/${neema.id}/block`, { token: amina.token });
    const listed = await service.api('GET', '/contacts', { token: amina.token });
    assert.deepEqual(
      listed.body.map((c: { user: { id: string }; is_favorite: boolean; is_blocked: boolean }) => [
        c.user.id,
        c.is_favorite,
        c.is_blocked,
      ]),
      [
        [baraka.id, true, false],
        [neema.id, false, true],
      ],
    );
    const bookId = await newContact(amina, 'Grace Mollel', {
      phones: [{ phone_number: '+255 712 345 678' }],
      organizations: [{ organization: 'Kilimo Ltd', job_title: 'Finance Lead' }],
    });
    const unified = await service.api('GET', '/contacts/all', { token: amina.token });
    const book = unified.body.find((entry: { contact_id?: string }) => entry.contact_id === bookId);
    assert.deepEqual(book, {
      contact_id: bookId,
      display_name: 'Grace Mollel',
      avatar_url: null,
      email: null,
      phone: '+255 712 345 678',
      organization: 'Kilimo Ltd',
      job_title: 'Finance Lead',
      source: 'manual',
      is_favorite: false,
      is_blocked: false,
    });
    assert.equal(
      unified.body.filter((entry: { source: string }) => entry.source === 'platform').length,
      2,
    );
    assert.equal(
      (await service.api('DELETE', `/contacts/${neema.id}`, { token: amina.token })).status,
      204,
    );
    assert.equal((await service.api('GET', '/contacts', { token: amina.token })).body.length, 1);
    // Someone else's contacts are not reachable.
    assert.equal((await details(baraka, bookId)).error, 'No contact of yours has this id.');
  });
});

describe('contact details', () => {
  test('sub-records of every list are validated, added, changed and removed', async () => {
    const { amina } = await people();
    const id = await newContact(amina, 'Juma Hassan');
    const cases: Array<[string, object, object | null]> = [
      ['phones', { phone_number: '+255 754 900 321' }, { label: 'Mobile', is_primary: true }],
      ['phones', { phone_number: 'call me maybe' }, null],
      [
        'emails',
        { label: 'Work', email_address: 'Juma@Bandari.test' },
        { email_address: 'juma@bandari.test' },
      ],
      ['emails', { email_address: 'not-an-address' }, null],
      ['addresses', { city: 'Dar es Salaam', country: 'Tanzania' }, { label: 'Home', street: '' }],
      ['addresses', { label: 'Work' }, null],
      ['organizations', { organization: 'Bandari', department: 'Port' }, { job_title: '' }],
      ['organizations', { job_title: 'Agent' }, null],
      ['dates', { label: 'Anniversary', date_value: '2019-07-01' }, { date_value: '2019-07-01' }],
      ['dates', { date_value: '2019-13-45' }, null],
      ['urls', { url: 'https://bandari.test' }, { label: 'Website' }],
      ['urls', { url: 'javascript:alert(1)' }, null],
      ['social', { platform: 'GitHub', handle: 'juma' }, { handle: 'juma' }],
      ['social', { platform: 'MySpace', handle: 'juma' }, null],
    ];
    for (const [list, body, expected] of cases) {
      const answer = await service.api('POST', `/contacts/${id}/${list}`, {
        token: amina.token,
        body,
      });
      if (expected === null) {
        assert.equal(answer.status, 400, `${list} ${JSON.stringify(body)}`);
        assert.match(answer.body.error, /^The field "/);
      } else {
        assert.equal(answer.status, 201, `${list}: ${JSON.stringify(answer.body)}`);
        for (const [key, value] of Object.entries(expected))
          assert.equal(answer.body[key], value, `${list}.${key}`);
      }
    }
    assert.equal(
      (await service.api('POST', `/contacts/${id}/pets`, { token: amina.token, body: {} })).status,
      404,
    );
    let stored = await details(amina, id);
    for (const list of [
      'phones',
      'emails',
      'addresses',
      'organizations',
      'dates',
      'urls',
      'social',
    ]) {
      assert.equal(stored[list].length, 1, list);
    }
    const second = await service.api('POST', `/contacts/${id}/phones`, {
      token: amina.token,
      body: { label: 'Work', phone_number: '022 211 0450' },
    });
    assert.equal(second.body.is_primary, false);
    const phoneId = stored.phones[0].id;
    const changed = await service.api('PUT', `/contacts/${id}/phones/${phoneId}`, {
      token: amina.token,
      body: { label: 'Home', is_primary: false },
    });
    assert.equal(changed.status, 200);
    assert.deepEqual(changed.body, {
      id: phoneId,
      label: 'Home',
      phone_number: '+255 754 900 321',
      is_primary: true,
    });
    assert.equal(
      (
        await service.api('PUT', `/contacts/${id}/phones/${phoneId}`, {
          token: amina.token,
          body: { phone_number: '' },
        })
      ).status,
      400,
    );
    assert.equal(
      (await service.api('DELETE', `/contacts/${id}/phones/${phoneId}`, { token: amina.token }))
        .status,
      204,
    );
    assert.equal(
      (await service.api('DELETE', `/contacts/${id}/emails/${phoneId}`, { token: amina.token }))
        .status,
      404,
    );
    const edited = await service.api('PUT', `/contacts/${id}/edit`, {
      token: amina.token,
      body: { display_name: 'Juma H. Hassan', birthday: '1985-02-03', notes: 'Port agent' },
    });
    assert.equal(edited.status, 200);
    stored = await details(amina, id);
    assert.deepEqual(
      [
        stored.display_name,
        stored.birthday,
        stored.notes,
        stored.phones.length,
        stored.phones[0].is_primary,
      ],
      ['Juma H. Hassan', '1985-02-03', 'Port agent', 1, true],
    );
  });

  test('a contact holds 500 phone numbers', async () => {
    const { amina } = await people();
    const id = await newContact(amina, 'Call Centre');
    for (let start = 0; start < 500; start += 50) {
      await Promise.all(
        Array.from({ length: 50 }, (_, index) =>
          service.api('POST', `/contacts/${id}/phones`, {
            token: amina.token,
            body: { phone_number: `+255 700 ${String(start + index).padStart(6, '0')}` },
          }),
        ),
      );
    }
    const stored = await details(amina, id);
    assert.equal(stored.phones.length, 500);
    assert.equal(
      new Set(stored.phones.map((phone: { phone_number: string }) => phone.phone_number)).size,
      500,
    );
    assert.equal(
      stored.phones.filter((phone: { is_primary: boolean }) => phone.is_primary).length,
      1,
    );
  });

  test('groups take a colour of the eight and count their members', async () => {
    const { amina, baraka, neema } = await people();
    await service.api('POST', '/contacts', { token: amina.token, body: { user_id: baraka.id } });
    const grace = await newContact(amina, 'Grace Mollel');
    const group = await service.api('POST', '/contacts/groups', {
      token: amina.token,
      body: { name: 'Suppliers' },
    });
    assert.equal(group.status, 201);
    assert.deepEqual(group.body, {
      id: group.body.id,
      name: 'Suppliers',
      description: null,
      color: '#4CAF50',
      member_count: 0,
    });
    const path = `/contacts/groups/${group.body.id}`;
    assert.equal(
      (
        await service.api('PUT', path, {
          token: amina.token,
          body: { name: 'Suppliers', color: '#123456' },
        })
      ).status,
      400,
    );
    const added = await service.api('POST', `${path}/members`, {
      token: amina.token,
      body: { contact_ids: [grace, baraka.id] },
    });
    assert.equal(added.body.member_count, 2);
    const stranger = await service.api('POST', `${path}/members`, {
      token: amina.token,
      body: { contact_ids: [neema.id] },
    });
    assert.equal(stranger.status, 400);
    const members = await service.api('GET', `${path}/members`, { token: amina.token });
    assert.deepEqual(
      members.body.map((m: { contact_id: string }) => m.contact_id),
      [grace, baraka.id],
    );
    assert.equal(
      (await service.api('DELETE', `${path}/members/${grace}`, { token: amina.token })).status,
      204,
    );
    const groups = await service.api('GET', '/contacts/groups', { token: amina.token });
    assert.equal(groups.body[0].member_count, 1);
    assert.equal(
      (await service.api('GET', path + '/members', { token: baraka.token })).status,
      404,
    );
  });
});

describe('duplicates', () => {
  test('a merge joins two contacts without repeats, and undo restores both exactly', async () => {
    const { amina } = await people();
    const peter = await newContact(amina, 'Peter Otieno', {
      phones: [{ label: 'Work', phone_number: '+255 722 100 200' }],
      emails: [{ email_address: 'peter@safirihub.test' }],
      organizations: [{ organization: 'SafiriHub' }],
    });
    const card = await newContact(amina, 'Otieno, Peter', {
      phones: [{ phone_number: '0722-100-200' }, { phone_number: '0655 000 111' }],
      emails: [{ email_address: 'p.otieno@mail.test' }],
    });
    await newContact(amina, 'Someone Else', { phones: [{ phone_number: '+255 711 999 888' }] });
    const group = await service.api('POST', '/contacts/groups', {
      token: amina.token,
      body: { name: 'Cards' },
    });
    await service.api('POST', `/contacts/groups/${group.body.id}/members`, {
      token: amina.token,
      body: { contact_ids: [card] },
    });
    const scanned = await service.api('POST', '/contacts/duplicates/scan', { token: amina.token });
    assert.deepEqual(scanned.body, { count: 1 });
    const [pair] = (await service.api('GET', '/contacts/duplicates', { token: amina.token })).body;
    assert.equal(pair.score, 0.7);
    assert.deepEqual(pair.signals, { phone: 1, email: 0, name: true, organization: false });
    assert.deepEqual([pair.contact_a.field_count, pair.contact_b.field_count], [4, 4]);
    assert.equal(pair.suggested_primary_id, peter);

    const before = [await details(amina, peter), await details(amina, card)];
    const merged = await service.api('POST', `/contacts/duplicates/${pair.id}/merge`, {
      token: amina.token,
      body: { primary_contact_id: peter },
    });
    assert.equal(merged.status, 200);
    const combined = await details(amina, peter);
    assert.deepEqual(
      combined.phones.map((phone: { phone_number: string }) => phone.phone_number),
      ['+255 722 100 200', '0655 000 111'],
    );
    assert.equal(combined.emails.length, 2);
    assert.equal(
      (await service.api('GET', `/contacts/${card}/details`, { token: amina.token })).status,
      404,
    );
    const all = await service.api('GET', '/contacts/all', { token: amina.token });
    assert.ok(!all.body.some((entry: { contact_id?: string }) => entry.contact_id === card));
    assert.equal(
      (
        await service.api('GET', `/contacts/groups/${group.body.id}/members`, {
          token: amina.token,
        })
      ).body[0].contact_id,
      peter,
    );
    assert.deepEqual(
      (await service.api('GET', '/contacts/duplicates/count', { token: amina.token })).body,
      { count: 0 },
    );

    const [recent] = (await service.api('GET', '/contacts/merges/recent', { token: amina.token }))
      .body;
    assert.deepEqual(
      [recent.primary_name, recent.secondary_name],
      ['Peter Otieno', 'Otieno, Peter'],
    );
    const undone = await service.api('POST', `/contacts/merges/${recent.id}/undo`, {
      token: amina.token,
    });
    assert.equal(undone.status, 204);
    assert.deepEqual([await details(amina, peter), await details(amina, card)], before);
    assert.equal(
      (
        await service.api('GET', `/contacts/groups/${group.body.id}/members`, {
          token: amina.token,
        })
      ).body[0].contact_id,
      card,
    );
    assert.deepEqual(
      (await service.api('GET', '/contacts/merges/recent', { token: amina.token })).body,
      [],
    );
    assert.equal(
      (await service.api('POST', `/contacts/merges/${recent.id}/undo`, { token: amina.token }))
        .status,
      404,
    );
    // A dismissed pair stays away from the next scan.
    await service.api('POST', `/contacts/duplicates/${pair.id}/dismiss`, { token: amina.token });
    assert.deepEqual(
      (await service.api('POST', '/contacts/duplicates/scan', { token: amina.token })).body,
      { count: 0 },
    );
  });

  test('the demo: the seeded pair is found, and a Google sync adds its entries once', async () => {
    const seeded = await service.control('POST', '/control/seed', { fixture: 'demo' });
    const amina = { id: seeded.body.users.amina.id, token: '' };
    amina.token = service.service.ctx.tokens.issue(amina.id, 'test').token;
    const scan = await service.api('POST', '/contacts/duplicates/scan', { token: amina.token });
    assert.equal(scan.body.count, 1);
    const [seededPair] = (await service.api('GET', '/contacts/duplicates', { token: amina.token }))
      .body;
    assert.deepEqual(
      [seededPair.contact_a.display_name, seededPair.contact_b.display_name].sort(),
      ['Otieno, Peter', 'Peter Otieno'],
    );
    const status = await service.api('GET', '/contacts/google/status', { token: amina.token });
    assert.equal(status.body.length, 1);
    assert.equal(status.body[0].total_synced, 0);
    const accountId = status.body[0].account_id;
    const before = (await service.api('GET', '/contacts/all', { token: amina.token })).body.length;
    const synced = await service.api('POST', '/contacts/google/sync', {
      token: amina.token,
      body: { account_id: accountId },
    });
    assert.equal(synced.status, 200);
    assert.equal(synced.body.total_synced, 6);
    const after = (await service.api('GET', '/contacts/all', { token: amina.token })).body;
    assert.equal(after.length, before + 6);
    assert.equal(after.filter((entry: { source: string }) => entry.source === 'google').length, 6);
    await service.api('POST', '/contacts/google/sync', {
      token: amina.token,
      body: { account_id: accountId },
    });
    assert.equal(
      (await service.api('GET', '/contacts/all', { token: amina.token })).body.length,
      before + 6,
    );
    const [first] = (await service.api('GET', '/contacts/google/status', { token: amina.token }))
      .body;
    assert.equal(first.total_synced, 6);
    assert.ok(first.last_sync_at);
    // The synced copy of an existing contact is found as a duplicate with every signal.
    await service.api('POST', '/contacts/duplicates/scan', { token: amina.token });
    const pairs = (await service.api('GET', '/contacts/duplicates', { token: amina.token })).body;
    assert.equal(pairs.length, 2);
    assert.equal(pairs[0].score, 1);
    const baraka = service.service.ctx.tokens.issue(seeded.body.users.baraka.id, 'test').token;
    const refused = await service.api('POST', '/contacts/google/sync', {
      token: baraka,
      body: { account_id: accountId },
    });
    assert.equal(refused.status, 404);
  });
});
