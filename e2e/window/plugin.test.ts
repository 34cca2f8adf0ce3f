// A marketplace plugin in the real window: the host downloads the bundle into its cache, the
// page reads it back through the plugin scheme, checks its digest and renders the plugin's tab.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { startStandInService, type StandInService } from '../browser/support.ts';
import { mainPage, startHost, type HostRun } from './support.ts';

describe('plugin in the real window', () => {
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    service = await startStandInService();
    await service.control('POST', '/control/seed', { fixture: 'demo' });
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });

  test('downloads, verifies, caches and renders the demo plugin', async () => {
    const page = await mainPage(host.browser);
    await page.evaluate(() => {
      localStorage.setItem('velmora_active_tab', 'team-notes');
    });
    await page.locator('::-p-aria([name="Email"][role="textbox"])').fill('amina');
    await page.locator('input[type="password"]').fill('velmora-demo');
    await page.locator('::-p-aria([name="Sign In"][role="button"])').click();
    await page
      .locator('::-p-text(Shared notes for Acme Logistics, opened by @amina.)')
      .setTimeout(30_000)
      .wait();
    const cached = path.join(
      host.home,
      '.local/share/com.velmora.desktop/plugins/team-notes/1.0.0/bundle.js',
    );
    assert.ok(existsSync(cached), 'the bundle is in the host cache');
  });
});
