import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, beforeEach, describe, test } from 'node:test';
import { PASSWORD, startTestService, type TestService } from './helpers.ts';

let service: TestService;
before(async () => {
  service = await startTestService();
});
after(() => service.close());
beforeEach(() => service.reset());

async function setup() {
  await service.control('POST', '/control/seed', {
    users: [
      { username: 'boss', password: PASSWORD, sign_in: true },
      { username: 'worker', password: PASSWORD, sign_in: true },
      { username: 'dev', password: PASSWORD, sign_in: true },
      { username: 'root', password: PASSWORD, sign_in: true, is_platform_admin: true },
    ],
    orgs: [
      { name: 'Shop', owner: 'boss', members: [{ username: 'worker' }] },
      { name: 'Dev House', owner: 'dev' },
    ],
  });
  const login = async (username: string) =>
    (await service.api('POST', '/auth/login', { body: { username, password: PASSWORD } })).body;
  const orgs = async (token: string) => (await service.api('GET', '/orgs', { token })).body;
  const boss = await login('boss');
  const worker = await login('worker');
  const dev = await login('dev');
  const root = await login('root');
  return {
    boss: boss.token as string,
    worker: worker.token as string,
    dev: dev.token as string,
    root: root.token as string,
    shopId: (await orgs(boss.token))[0].id as string,
    devOrgId: (await orgs(dev.token))[0].id as string,
  };
}

describe('catalogue, installs and reviews', () => {
  test('search filters by text and category and pages the results', async () => {
    const { worker } = await setup();
    const all = await service.api('GET', '/apps', { token: worker });
    assert.equal(all.body.total, 9);
    const cases: Array<[string, number, string[] | null]> = [
      ['?q=pay', 1, ['velmora-payroll']],
      ['?category=finance', 2, null],
      ['?category=all&per_page=4&page=3', 9, null],
      ['?q=zzz', 0, []],
    ];
    for (const [query, total, slugs] of cases) {
      const page = await service.api('GET', `/apps${query}`, { token: worker });
      assert.equal(page.body.total, total, query);
      if (slugs)
        assert.deepEqual(
          page.body.apps.map((app: { slug: string }) => app.slug),
          slugs,
          query,
        );
    }
    const last = await service.api('GET', '/apps?per_page=4&page=3', { token: worker });
    assert.equal(last.body.apps.length, 1);
    const bad = await service.api('GET', '/apps?category=toys', { token: worker });
    assert.equal(bad.status, 400);
  });

  test('admins install and uninstall; reviews need the app installed', async () => {
    const { boss, worker, shopId } = await setup();
    const helpdesk = (await service.api('GET', '/apps?q=helpdesk', { token: worker })).body.apps[0];
    const review = { org_id: shopId, rating: 4, review_text: 'Good' };
    const early = await service.api('POST', `/apps/${helpdesk.id}/reviews`, {
      token: worker,
      body: review,
    });
    assert.equal(early.status, 409);

    const byMember = await service.api('POST', `/apps/${helpdesk.id}/install`, {
      token: worker,
      body: { org_id: shopId },
    });
    assert.equal(byMember.status, 403);
    const installed = await service.api('POST', `/apps/${helpdesk.id}/install`, {
      token: boss,
      body: { org_id: shopId },
    });
    assert.equal(installed.status, 201);
    const again = await service.api('POST', `/apps/${helpdesk.id}/install`, {
      token: boss,
      body: { org_id: shopId },
    });
    assert.equal(again.status, 409);
    const list = await service.api('GET', `/orgs/${shopId}/apps`, { token: worker });
    assert.deepEqual(
      list.body.map((app: { slug: string; manifest: unknown }) => [app.slug, app.manifest]),
      [['it-helpdesk', { module_slug: 'it-helpdesk' }]],
    );

    await service.api('POST', `/apps/${helpdesk.id}/reviews`, { token: worker, body: review });
    const rewritten = await service.api('POST', `/apps/${helpdesk.id}/reviews`, {
      token: worker,
      body: { org_id: shopId, rating: 2 },
    });
    assert.equal(rewritten.body.rating, 2);
    const reviews = await service.api('GET', `/apps/${helpdesk.id}/reviews`, { token: boss });
    assert.equal(reviews.body.length, 1, 'a second review replaces the first');
    const badRating = await service.api('POST', `/apps/${helpdesk.id}/reviews`, {
      token: worker,
      body: { org_id: shopId, rating: 6 },
    });
    assert.equal(badRating.status, 400);
    const rated = (await service.api('GET', `/apps/${helpdesk.id}`, { token: boss })).body;
    assert.deepEqual([rated.avg_rating, rated.install_count], [2, 1]);

    assert.equal(
      (await service.api('DELETE', `/apps/${helpdesk.id}/uninstall/${shopId}`, { token: boss }))
        .status,
      204,
    );
    assert.deepEqual((await service.api('GET', `/orgs/${shopId}/apps`, { token: boss })).body, []);
  });

  test('usage counts opens per app for the user', async () => {
    const { worker } = await setup();
    for (const slug of ['it-helpdesk', 'it-helpdesk', 'velmora-pos']) {
      await service.api('POST', '/app-usage', { token: worker, body: { app_slug: slug } });
    }
    const usage = await service.api('GET', '/app-usage', { token: worker });
    const counts = Object.fromEntries(
      usage.body.map((entry: { app_slug: string; open_count: number }) => [
        entry.app_slug,
        entry.open_count,
      ]),
    );
    assert.deepEqual(counts, { 'it-helpdesk': 2, 'velmora-pos': 1 });
  });
});

describe('developer portal and review queue', () => {
  test('an app goes from draft through the auto-checks and approval into the catalogue', async () => {
    const { dev, devOrgId, root, boss, shopId } = await setup();
    assert.equal(
      (await service.api('GET', `/developer/profile?org_id=${devOrgId}`, { token: dev })).status,
      404,
    );
    const registered = await service.api('POST', '/developer/register', {
      token: dev,
      body: { org_id: devOrgId, contact_email: 'dev@example.com' },
    });
    assert.equal(registered.body.status, 'active');

    const created = await service.api('POST', '/developer/apps', {
      token: dev,
      body: {
        org_id: devOrgId,
        name: 'Stock Alerts',
        slug: 'stock-alerts',
        category: 'sales',
        description: 'Warns when stock runs low.',
        permissions: ['org.read'],
        manifest: { ui: { tab_key: 'stock-alerts' } },
      },
    });
    assert.equal(created.status, 201);
    assert.equal(created.body.status, 'draft');
    const appId: string = created.body.id;

    const noDigest = await service.api('POST', `/developer/apps/${appId}/versions`, {
      token: dev,
      body: { version: '1.0.0', bundle_url: 'https://cdn.example.com/stock-alerts.js' },
    });
    const failed = await service.api('POST', `/developer/apps/${appId}/submit`, {
      token: dev,
      body: { org_id: devOrgId, version_id: noDigest.body.id },
    });
    assert.equal(failed.body.status, 'auto_failed');
    assert.equal(failed.body.is_first_submission, true);
    const integrityCheck = failed.body.auto_check_results.find(
      (result: { check: string }) => result.check === 'Bundle integrity',
    );
    assert.equal(integrityCheck.passed, false);

    const digest = `sha256-${createHash('sha256').update('bundle').digest('base64')}`;
    const withDigest = await service.api('POST', `/developer/apps/${appId}/versions`, {
      token: dev,
      body: {
        version: '1.0.1',
        bundle_url: 'https://cdn.example.com/stock-alerts-1.0.1.js',
        manifest: { bundle_integrity: digest },
      },
    });
    const passed = await service.api('POST', `/developer/apps/${appId}/submit`, {
      token: dev,
      body: { org_id: devOrgId, version_id: withDigest.body.id },
    });
    assert.equal(passed.body.status, 'auto_passed');
    assert.equal(passed.body.is_first_submission, false);

    assert.equal((await service.api('GET', '/admin/submissions', { token: dev })).status, 403);
    const queue = await service.api('GET', '/admin/submissions', { token: root });
    assert.deepEqual(
      queue.body.map((submission: { id: string }) => submission.id),
      [passed.body.id],
    );
    const approved = await service.api('POST', `/admin/submissions/${passed.body.id}/approve`, {
      token: root,
    });
    assert.equal(approved.body.status, 'approved');

    const found = await service.api('GET', '/apps?q=alerts', { token: boss });
    assert.deepEqual(
      found.body.apps.map((app: { slug: string; version: string }) => [app.slug, app.version]),
      [['stock-alerts', '1.0.1']],
    );
    await service.api('POST', `/apps/${appId}/install`, { token: boss, body: { org_id: shopId } });
    const installed = (await service.api('GET', `/orgs/${shopId}/apps`, { token: boss })).body[0];
    assert.equal(installed.manifest.bundle_url, 'https://cdn.example.com/stock-alerts-1.0.1.js');
    assert.equal(installed.manifest.bundle_integrity, digest);

    // Suspension takes it out of the catalogue and the organisation's loadable apps.
    await service.api('POST', `/admin/apps/${appId}/suspend`, { token: root });
    assert.equal((await service.api('GET', '/apps?q=alerts', { token: boss })).body.total, 0);
    assert.deepEqual((await service.api('GET', `/orgs/${shopId}/apps`, { token: boss })).body, []);
  });

  test('a rejection carries the reviewer notes and a suspended developer cannot publish', async () => {
    const { dev, devOrgId, root } = await setup();
    await service.api('POST', '/developer/register', {
      token: dev,
      body: { org_id: devOrgId, contact_email: 'dev@example.com' },
    });
    const app = await service.api('POST', '/developer/apps', {
      token: dev,
      body: {
        org_id: devOrgId,
        name: 'Notes',
        slug: 'notes',
        category: 'custom',
        description: 'A place for notes.',
        manifest: { ui: { tab_key: 'notes' } },
      },
    });
    const version = await service.api('POST', `/developer/apps/${app.body.id}/versions`, {
      token: dev,
      body: {
        version: '0.1.0',
        bundle_url: 'https://cdn.example.com/notes.js',
        manifest: { bundle_integrity: `sha256-${'A'.repeat(43)}=` },
      },
    });
    const submission = await service.api('POST', `/developer/apps/${app.body.id}/submit`, {
      token: dev,
      body: { org_id: devOrgId, version_id: version.body.id },
    });
    assert.equal(submission.body.status, 'auto_passed');
    const noNotes = await service.api('POST', `/admin/submissions/${submission.body.id}/reject`, {
      token: root,
      body: {},
    });
    assert.equal(noNotes.status, 400);
    const rejected = await service.api('POST', `/admin/submissions/${submission.body.id}/reject`, {
      token: root,
      body: { notes: 'Needs an icon.' },
    });
    assert.deepEqual(
      [rejected.body.status, rejected.body.reviewer_notes],
      ['rejected', 'Needs an icon.'],
    );
    const detail = await service.api('GET', `/developer/apps/${app.body.id}?org_id=${devOrgId}`, {
      token: dev,
    });
    assert.equal(detail.body.status, 'draft');
    assert.equal(detail.body.versions.length, 1);
    assert.equal(detail.body.submissions[0].reviewer_notes, 'Needs an icon.');

    await service.api('POST', `/admin/developers/${devOrgId}/suspend`, { token: root });
    const blocked = await service.api('POST', `/developer/apps/${app.body.id}/versions`, {
      token: dev,
      body: { version: '0.2.0', bundle_url: 'https://cdn.example.com/notes.js' },
    });
    assert.equal(blocked.status, 403);
  });
});

describe('demo data', () => {
  test('the demo plugin is served with the digest its installed manifest publishes', async () => {
    const seeded = await service.control('POST', '/control/seed', { fixture: 'demo' });
    assert.equal(seeded.body.seeded, true);
    const login = await service.api('POST', '/auth/login', {
      body: { username: 'amina', password: 'velmora-demo' },
    });
    const orgs = await service.api('GET', '/orgs', { token: login.body.token });
    const installed = await service.api('GET', `/orgs/${orgs.body[0].id}/apps`, {
      token: login.body.token,
    });
    assert.equal(installed.body.length, 10, 'nine built-in modules and the plugin');
    const plugin = installed.body.find((app: { slug: string }) => app.slug === 'team-notes');
    const bundleUrl = new URL(plugin.manifest.bundle_url);
    const bundle = await fetch(
      `${service.service.urls.api}${bundleUrl.pathname.replace('/api/v1', '')}`,
    );
    assert.equal(bundle.status, 200, 'fetched without a token, as the host does');
    assert.match(bundle.headers.get('content-type') ?? '', /javascript/);
    const bytes = Buffer.from(await bundle.arrayBuffer());
    assert.equal(
      plugin.manifest.bundle_integrity,
      `sha256-${createHash('sha256').update(bytes).digest('base64')}`,
    );
    assert.match(bytes.toString(), /export default function/);

    const catalogue = await service.api('GET', `/orgs/${orgs.body[0].id}/permissions`, {
      token: login.body.token,
    });
    const appGroup = catalogue.body.find(
      (group: { source_type: string }) => group.source_type === 'app',
    );
    assert.equal(appGroup.module, 'team-notes');
    const again = await service.control('POST', '/control/seed', { fixture: 'demo' });
    assert.equal(again.body.seeded, false);
  });
});
