import assert from 'node:assert/strict';
import { after, before, beforeEach, describe, test } from 'node:test';
import { startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

describe('saved locations', () => {
  test('each user saves, lists, renames and deletes their own', async () => {
    const { amina, baraka } = await service.users('amina', 'baraka');
    const as = (user: { token: string }) => ({ token: user.token });
    const saved = await service.api('POST', '/locations', {
      ...as(amina!),
      body: { label: '  Depot gate  ', lat: -6.8161, lng: 39.2803 },
    });
    assert.equal(saved.status, 201);
    const { id, updated_at: updatedAt, ...fields } = saved.body;
    assert.ok(id && updatedAt);
    assert.deepEqual(fields, { label: 'Depot gate', lat: -6.8161, lng: 39.2803 });
    await service.control('POST', '/control/clock', { advance_seconds: 60 });
    const second = await service.api('POST', '/locations', {
      ...as(amina!),
      body: { label: 'Office', lat: 0, lng: -180 },
    });
    const labels = async () =>
      (await service.api('GET', '/locations', as(amina!))).body.map(
        (entry: { label: string }) => entry.label,
      );
    assert.deepEqual(await labels(), ['Office', 'Depot gate'], 'newest first');
    assert.deepEqual((await service.api('GET', '/locations', as(baraka!))).body, []);

    for (const [method, body] of [
      ['PUT', { label: 'Mine now' }],
      ['DELETE', undefined],
    ] as const) {
      const answer = await service.api(method, `/locations/${id}`, { ...as(baraka!), body });
      assert.equal(answer.status, 404, `${method} of another user's location`);
    }
    await service.control('POST', '/control/clock', { advance_seconds: 60 });
    const renamed = await service.api('PUT', `/locations/${id}`, {
      ...as(amina!),
      body: { label: 'Depot, north gate' },
    });
    assert.equal(renamed.status, 200);
    assert.equal(renamed.body.label, 'Depot, north gate');
    assert.ok(renamed.body.updated_at > updatedAt);
    assert.deepEqual(await labels(), ['Depot, north gate', 'Office']);
    assert.equal(
      (await service.api('DELETE', `/locations/${second.body.id}`, as(amina!))).status,
      204,
    );
    assert.deepEqual(await labels(), ['Depot, north gate']);
  });

  test('bad coordinates and labels are refused with the field named, and nothing is kept', async () => {
    const { amina } = await service.users('amina');
    const good = { label: 'Here', lat: 10, lng: 20 };
    const refused: [Record<string, unknown>, RegExp][] = [
      [{ ...good, lat: 90.0001 }, /"lat" must be between -90 and 90/],
      [{ ...good, lat: -91 }, /"lat" must be between -90 and 90/],
      [{ ...good, lng: 180.5 }, /"lng" must be between -180 and 180/],
      [{ ...good, lat: '10' }, /"lat" must be a number/],
      [{ ...good, lng: null }, /"lng" must be a number/],
      [{ label: 'Here', lat: 10 }, /"lng" is required/],
      [{ ...good, label: '   ' }, /"label" must not be empty/],
      [{ ...good, label: 'x'.repeat(201) }, /"label" must be at most 200/],
    ];
    for (const [body, error] of refused) {
      const answer = await service.api('POST', '/locations', { token: amina!.token, body });
      assert.equal(answer.status, 400, JSON.stringify(body));
      assert.match(answer.body.error, error);
    }
    assert.deepEqual((await service.api('GET', '/locations', { token: amina!.token })).body, []);
    const saved = await service.api('POST', '/locations', { token: amina!.token, body: good });
    const rename = await service.api('PUT', `/locations/${saved.body.id}`, {
      token: amina!.token,
      body: { label: '' },
    });
    assert.equal(rename.status, 400);
    assert.equal(
      (await service.api('GET', '/locations', { token: amina!.token })).body[0].label,
      'Here',
    );
  });
});
