// The business modules in the real window: each is a chunk of its own, loaded from the host's
// embedded assets when its workspace entry is opened, and shows the demo organisation's data.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import type { Page } from 'puppeteer-core';
import { hasText, signInOnMainWindow, useHostWithDemoService } from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

/** Workspace entry, the module's heading, and a line of the demo data it must show. */
const MODULES: readonly { entry: string; heading: string; shows: string }[] = [
  { entry: 'IT Helpdesk', heading: 'IT Helpdesk', shows: 'VPN drops every few minutes' },
  { entry: 'HR Management', heading: 'HR Management', shows: 'Warehouse & Dispatch' },
  { entry: 'Payroll', heading: 'Payroll', shows: 'TZS 4,880,085' },
  { entry: 'VFD Scanner', heading: 'VFD Scanner', shows: '499,100.00 TZS' },
  { entry: 'Point of Sale', heading: 'Point of Sale', shows: 'Sembe Maize Flour 2kg' },
];

const WORKSPACE = 'nav[aria-label="Workspace"]';

/** Opens a module from the sidebar, or past its first apps from "More Apps". */
async function openModule(page: Page, entry: string): Promise<void> {
  const direct = await page.$(`${WORKSPACE} ${aria('button', entry)}`);
  if (direct !== null) {
    await direct.click();
    return;
  }
  await page.locator(`${WORKSPACE} ${aria('button', 'More Apps')}`).click();
  await page.locator(`${aria('dialog', 'Installed Apps')} ${aria('button', entry)}`).click();
}

describe('business modules in the real window', () => {
  const suite = useHostWithDemoService();

  test('each module opens from the workspace with its data', async () => {
    const page = await signInOnMainWindow(suite.host.browser, 'amina', 'chats');
    await page.locator(aria('heading', 'Chats')).setTimeout(30_000).wait();
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(String(error)));

    for (const module of MODULES) {
      await openModule(page, module.entry);
      await page.locator(aria('heading', module.heading)).setTimeout(15_000).wait();
      await page.locator(`::-p-text(${module.shows})`).setTimeout(15_000).wait();
      assert.ok(await hasText(page, module.shows), `${module.entry} shows its demo data`);
    }
    assert.deepEqual(errors, []);
  });
});
