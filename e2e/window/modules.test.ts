// The business modules in the real window: each is a chunk of its own, loaded from the host's
// embedded assets when its workspace entry is opened, and shows the demo organisation's data.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { hasText, signInOnMainWindow, useHostWithDemoService } from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

/** Workspace entry, the module's heading, and a line of the demo data it must show. */
const MODULES: readonly { entry: string; heading: string; shows: string }[] = [
  { entry: 'IT Helpdesk', heading: 'IT Helpdesk', shows: 'VPN drops every few minutes' },
];

describe('business modules in the real window', () => {
  const suite = useHostWithDemoService();

  test('each module opens from the workspace with its data', async () => {
    const page = await signInOnMainWindow(suite.host.browser, 'baraka', 'chats');
    await page.locator(aria('heading', 'Chats')).setTimeout(30_000).wait();
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(String(error)));

    for (const module of MODULES) {
      await page.locator(`nav[aria-label="Workspace"] ${aria('button', module.entry)}`).click();
      await page.locator(aria('heading', module.heading)).setTimeout(15_000).wait();
      await page.locator(`::-p-text(${module.shows})`).setTimeout(15_000).wait();
      assert.ok(await hasText(page, module.shows), `${module.entry} shows its demo data`);
    }
    assert.deepEqual(errors, []);
  });
});
