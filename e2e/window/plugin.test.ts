// A marketplace plugin in the real window: the host downloads the bundle into its cache, the
// page reads it back through the plugin scheme, checks its digest and renders the plugin's tab.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { signInOnMainWindow, useHostWithDemoService } from './support.ts';

describe('plugin in the real window', () => {
  const suite = useHostWithDemoService();

  test('downloads, verifies, caches and renders the demo plugin', async () => {
    const page = await signInOnMainWindow(suite.host.browser, 'amina', 'team-notes');
    await page
      .locator('::-p-text(Shared notes for Acme Logistics, opened by @amina.)')
      .setTimeout(30_000)
      .wait();
    const cached = path.join(
      suite.host.home,
      '.local/share/com.velmora.desktop/plugins/team-notes/1.0.0/bundle.js',
    );
    assert.ok(existsSync(cached), 'the bundle is in the host cache');
  });
});
