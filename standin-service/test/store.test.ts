import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import Database from 'better-sqlite3';
import { after, describe, test } from 'node:test';
import { HttpError } from '../src/core/errors.ts';
import { Store } from '../src/core/store.ts';

interface Message {
  id: string;
  conversation_id: string;
  seq: number;
  pinned: boolean;
  deleted_at: string | null;
}

interface Account {
  id: string;
  username: string;
}

const folder = mkdtempSync(join(tmpdir(), 'standin-store-'));
after(() => rmSync(folder, { recursive: true, force: true }));

function messagesOf(store: Store) {
  return store.collection<Message>('messages', { indexes: [['conversation_id', 'seq']] });
}

function fill(store: Store): void {
  const messages = messagesOf(store);
  store.transaction(() => {
    for (let seq = 1; seq <= 25; seq += 1) {
      messages.insert({
        id: `m${seq}`,
        conversation_id: seq % 5 === 0 ? 'other' : 'main',
        seq,
        pinned: seq % 3 === 0,
        deleted_at: seq === 7 ? '2026-01-01T00:00:00.000Z' : null,
      });
    }
  });
}

describe('store', () => {
  test('filters, operators, order and both paging styles', () => {
    const store = Store.inMemory();
    fill(store);
    const messages = messagesOf(store);
    const ids = (list: Message[]) => list.map((message) => message.id);

    assert.deepEqual(
      ids(
        messages.where({ conversation_id: 'main', pinned: true }, { orderBy: [['seq', 'desc']] }),
      ),
      ['m24', 'm21', 'm18', 'm12', 'm9', 'm6', 'm3'],
    );
    assert.deepEqual(ids(messages.where({ deleted_at: { ne: null } })), ['m7']);
    assert.equal(messages.count({ conversation_id: 'main', deleted_at: null }), 19);
    assert.deepEqual(ids(messages.where({ seq: { gt: 20, lte: 23 } })), ['m21', 'm22', 'm23']);
    assert.deepEqual(ids(messages.where({ id: { in: ['m2', 'm40', 'm1'] } })), ['m1', 'm2']);
    assert.deepEqual(messages.where({ id: { in: [] } }), []);

    const page = messages.page(
      { conversation_id: 'main' },
      { page: 3, perPage: 8, orderBy: ['seq'] },
    );
    assert.deepEqual(
      { ...page, items: ids(page.items) },
      { items: ['m21', 'm22', 'm23', 'm24'], total: 20, page: 3, per_page: 8, total_pages: 3 },
    );
    const slice = messages.slice(
      { conversation_id: 'other' },
      { offset: 2, limit: 2, orderBy: ['seq'] },
    );
    assert.deepEqual(
      { ...slice, items: ids(slice.items) },
      { items: ['m15', 'm20'], total: 5, offset: 2, limit: 2, has_more: true },
    );
    store.close();
  });

  test('a transaction that fails halfway leaves nothing, nested ones included', () => {
    const store = Store.inMemory();
    const messages = messagesOf(store);
    const accounts = store.collection<Account>('accounts');
    assert.throws(() =>
      store.transaction(() => {
        accounts.insert({ id: 'a1', username: 'amina' });
        store.transaction(() => {
          messages.insert({
            id: 'm1',
            conversation_id: 'c',
            seq: 1,
            pinned: false,
            deleted_at: null,
          });
          messages.update('m1', { pinned: true });
        });
        store.blobs.put('m1', Buffer.from('bytes'));
        throw new Error('the third write fails');
      }),
    );
    assert.equal(accounts.count(), 0);
    assert.equal(messages.count(), 0);
    assert.equal(store.blobs.get('m1'), undefined);
    assert.throws(
      () => store.transaction(() => Promise.resolve(1)),
      /cannot wait/,
      'an async body would commit before its awaits',
    );
    store.close();
  });

  test('unique fields without regard to case answer 409 with their sentence', () => {
    const store = Store.inMemory();
    const accounts = store.collection<Account>('accounts', {
      nocase: ['username'],
      unique: [{ fields: ['username'], message: 'This username is already taken.' }],
    });
    accounts.insert({ id: 'a1', username: 'Amina' });
    assert.equal(accounts.first({ username: 'AMINA' })?.id, 'a1');
    assert.throws(
      () => accounts.insert({ id: 'a2', username: 'amina' }),
      (error: unknown) =>
        error instanceof HttpError &&
        error.statusCode === 409 &&
        error.message === 'This username is already taken.',
    );
    assert.throws(() => accounts.insert({ id: 'a1', username: 'other' }), /already exists/);
    store.close();
  });

  test('a file written by the earlier one-table layout is read into collections', () => {
    const file = join(folder, 'legacy.db');
    const legacy = new Database(file);
    legacy.exec(`
      CREATE TABLE records (collection TEXT NOT NULL, id TEXT NOT NULL, data TEXT NOT NULL, PRIMARY KEY (collection, id));
      CREATE TABLE blobs (id TEXT PRIMARY KEY, bytes BLOB NOT NULL);
    `);
    legacy
      .prepare('INSERT INTO records VALUES (?, ?, ?)')
      .run('accounts', 'a1', JSON.stringify({ id: 'a1', username: 'neema' }));
    legacy.close();

    const store = Store.sqlite(file);
    assert.equal(store.collection<Account>('accounts').get('a1')?.username, 'neema');
    assert.equal(store.isEmpty, false);
    store.close();
  });

  test("a collection's version grows with each write and each reset, not with reads", () => {
    const store = Store.inMemory();
    const messages = messagesOf(store);
    const accounts = store.collection<Account>('accounts');
    const seen: number[] = [store.version('messages')];
    const writes: [string, () => unknown][] = [
      [
        'insert',
        () =>
          messages.insert({
            id: 'm1',
            conversation_id: 'c',
            seq: 1,
            pinned: false,
            deleted_at: null,
          }),
      ],
      ['update', () => messages.update('m1', { pinned: true })],
      [
        'put',
        () =>
          messages.put({ id: 'm2', conversation_id: 'c', seq: 2, pinned: false, deleted_at: null }),
      ],
      ['delete', () => messages.delete('m1')],
      ['deleteWhere', () => messages.deleteWhere({ conversation_id: 'c' })],
      ['reset', () => store.reset()],
    ];
    for (const [what, write] of writes) {
      const before = store.version('accounts');
      write();
      const now = store.version('messages');
      assert.ok(now > (seen.at(-1) ?? 0), what);
      if (what !== 'reset')
        assert.equal(store.version('accounts'), before, `${what}: other collections keep theirs`);
      seen.push(now);
      messages.where({ conversation_id: 'c' });
      accounts.all();
      assert.equal(store.version('messages'), now, `${what}: reads change nothing`);
    }
    assert.ok(store.version('accounts') > 0, 'a reset counts for every collection');
    store.close();
  });
});
