// A file shared in a conversation, opened and saved from the real window: both go through the
// host's file cache, opening hands the cached copy to the system opener, saving copies it into
// Downloads under a free name.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import type { Page } from 'puppeteer-core';
import { startStandInService, type StandInService } from '../browser/support.ts';
import { seedDirectPair, signInOnMainWindow, startHost, waitFor, type HostRun } from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

/** The lines the stand-in system opener was given. */
const opened = (host: HostRun): string[] =>
  existsSync(host.openerLog)
    ? readFileSync(host.openerLog, 'utf8').split('\n').filter(Boolean)
    : [];

/** Clicks the button named `name` on the message card that shows `fileName`. */
async function onCard(page: Page, fileName: string, name: string): Promise<void> {
  const clicked = await page.evaluate(
    (file, label) => {
      const card = [...document.querySelectorAll('[data-testid="message"]')].find((message) =>
        message.textContent?.includes(file),
      );
      const button = [...(card?.querySelectorAll('button') ?? [])].find(
        (candidate) => candidate.textContent?.trim() === label,
      );
      button?.click();
      return button !== undefined;
    },
    fileName,
    name,
  );
  assert.ok(clicked, `"${name}" on the card of ${fileName}`);
}

describe('a shared file in the real window', () => {
  let service: StandInService;
  let host: HostRun;

  before(async () => {
    service = await startStandInService();
    await seedDirectPair(service, [
      { from: 'baraka', text: 'The plan for Thursday:' },
      { from: 'baraka', type: 'file', file_name: 'stock-plan.pdf' },
    ]);
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    await service?.stop();
  });

  test('opens the cached copy with the system opener and saves copies into Downloads', async () => {
    const page = await signInOnMainWindow(host.browser, 'amina', 'chats');
    await page.locator(aria('heading', 'Chats')).wait();
    await page.locator('[data-testid="conversation-row"]').click();
    await page.locator('::-p-text(stock-plan.pdf)').wait();

    await onCard(page, 'stock-plan.pdf', 'Open file');
    const openedPath = await waitFor(() => opened(host)[0], 'the system opener');
    assert.ok(
      openedPath.startsWith(path.join(host.home, '.cache')),
      `${openedPath} is in the cache`,
    );
    assert.equal(path.basename(openedPath), 'stock-plan.pdf');
    const pdf = readFileSync(openedPath);
    assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');

    // Two saves: the second never overwrites the first.
    const downloads = path.join(host.home, 'Downloads');
    const saved = () => (existsSync(downloads) ? readdirSync(downloads).sort() : []);
    await onCard(page, 'stock-plan.pdf', 'Save to Downloads');
    await waitFor(() => saved().length === 1 || undefined, 'the first save');
    // The card shows its check mark for a moment; the button takes the next press after it.
    await waitFor(
      () =>
        page.evaluate(() =>
          [...document.querySelectorAll('button')].some(
            (button) => button.textContent?.trim() === 'Save to Downloads' && !button.disabled,
          ),
        ),
      'the save button again',
    );
    await onCard(page, 'stock-plan.pdf', 'Save to Downloads');
    await waitFor(() => saved().length === 2 || undefined, 'the second save');
    const names = saved();
    assert.equal(names[0], 'stock-plan (1).pdf');
    assert.equal(names[1], 'stock-plan.pdf');
    for (const name of names) {
      assert.deepEqual(readFileSync(path.join(downloads, name)), pdf);
    }
    // Only the first press downloaded; the rest used the cached copy.
    const fetched = await service.requests('GET', '/api/v1/media/');
    assert.equal(fetched.filter((request) => request.status === 200).length, 1);
    assert.equal(opened(host).length, 1);
  });
});
