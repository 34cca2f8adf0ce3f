// Signing in through the real desktop window against the stand-in service, and a second window
// that continues the same session.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { Page } from 'puppeteer-core';
import { startStandInService, type StandInService } from '../browser/support.ts';
import {
  mainPage,
  pageWithLabel,
  startHost,
  waitFor,
  x11Windows,
  type HostRun,
} from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

async function seesWorkspace(page: Page): Promise<void> {
  await page.locator(aria('heading', 'Welcome to Velmora')).setTimeout(20_000).wait();
}

describe('session in the real window', () => {
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    service = await startStandInService();
    await service.seedUsers({
      username: 'dina',
      password: 'window-pass-1',
      email: 'dina@example.com',
    });
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });

  test('signs in, titles the window and continues the session in a new window', async () => {
    const page = await mainPage(host.browser);
    await page.locator(aria('textbox', 'Email')).fill('dina');
    await page.locator('input[type="password"]').fill('window-pass-1');
    await page.locator(aria('button', 'Sign In')).click();
    await seesWorkspace(page);
    await waitFor(
      () => x11Windows().some((window) => window.title === 'Velmora — dina'),
      'the window title of the session',
    );

    const before = new Set(x11Windows().map((window) => window.id));
    await page.locator(aria('button', 'New Window')).click();
    await page.locator('::-p-text(Continue as dina)').click();
    const opened = await waitFor(
      () => x11Windows().find((window) => !before.has(window.id) && window.viewable),
      'the second window',
    );
    assert.ok(opened);
    const second = await waitFor(async () => {
      for (const candidate of await host.browser.pages()) {
        const label = await candidate
          .evaluate(() => window.__VELMORA__.windowLabel)
          .catch(() => '');
        if (label.startsWith('velmora-')) return label;
      }
      return undefined;
    }, 'the page of the second window');
    const secondPage = await pageWithLabel(host.browser, second);
    await seesWorkspace(secondPage);
    assert.equal(
      await secondPage.evaluate(
        (label) => localStorage.getItem(`velmora_session_${label}`) !== null,
        second,
      ),
      true,
    );
  });
});
