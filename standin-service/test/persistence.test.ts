import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { seedDemo } from '../src/seed.ts';
import { startTestService } from './helpers.ts';

const folder = mkdtempSync(join(tmpdir(), 'standin-'));
after(() => rmSync(folder, { recursive: true, force: true }));

test('with a database file, accounts, sessions and uploads survive a restart and demo data is seeded once', async () => {
  const databaseFile = join(folder, 'service.db');
  const first = await startTestService({ databaseFile });
  let token: string;
  let attachmentId: string;
  try {
    assert.equal((await seedDemo(first.service.ctx)).seeded, true);
    const login = await first.api('POST', '/auth/login', {
      body: { username: 'neema', password: 'velmora-demo' },
    });
    token = login.body.token;
    const form = new FormData();
    form.append('file', new Blob(['hello'], { type: 'text/plain' }), 'hello.txt');
    attachmentId = (await first.call('media', 'POST', '/upload', { rawBody: form, token })).body
      .attachment_id;
  } finally {
    await first.close();
  }

  const second = await startTestService({ databaseFile });
  try {
    assert.equal((await seedDemo(second.service.ctx)).seeded, false);
    const me = await second.api('GET', '/users/me', { token });
    assert.equal(me.body.username, 'neema');
    const file = await second.call('media', 'GET', `/${attachmentId}`, { token });
    assert.equal(file.body, 'hello');
    const catalogue = await second.api('GET', '/apps?per_page=100', { token });
    assert.equal(catalogue.body.total, 10, 'built-in apps are not duplicated on restart');
  } finally {
    await second.close();
  }
});
