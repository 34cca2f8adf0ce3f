// The business modules in the real window: each is a chunk of its own, loaded from the host's
// embedded assets when its workspace entry is opened, and shows the demo organisation's data.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import type { ElementHandle, Page } from 'puppeteer-core';
import {
  hasText,
  mainPage,
  signInOnMainWindow,
  useHostWithDemoService,
  waitFor,
} from './support.ts';

const aria = (role: string, name: string) => `::-p-aria([name="${name}"][role="${role}"])`;

/** Workspace entry, the module's heading, and a line of the demo data it must show. */
const MODULES: readonly { entry: string; heading: string; shows: string }[] = [
  { entry: 'IT Helpdesk', heading: 'IT Helpdesk', shows: 'VPN drops every few minutes' },
  { entry: 'HR Management', heading: 'HR Management', shows: 'Warehouse & Dispatch' },
  { entry: 'Payroll', heading: 'Payroll', shows: 'TZS 4,880,085' },
  { entry: 'VFD Scanner', heading: 'VFD Scanner', shows: '499,100.00 TZS' },
  { entry: 'Point of Sale', heading: 'Point of Sale', shows: 'Sembe Maize Flour 2kg' },
  { entry: 'Fleet Manager', heading: 'Fleet Manager', shows: 'Juma Mwinyi' },
  { entry: 'Fulmo SMS', heading: 'Fulmo SMS', shows: '4,940' },
  { entry: 'Sanarel', heading: 'Sanarel', shows: 'Calibrate patient monitors' },
  { entry: 'Contracts', heading: 'Contracts', shows: 'Forklift maintenance 2024' },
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
      // A dialog a module opened (the till's location choice) is closed before moving on.
      await page.keyboard.press('Escape');
      await openModule(page, module.entry);
      await page.locator(aria('heading', module.heading)).setTimeout(15_000).wait();
      await page.locator(`::-p-text(${module.shows})`).setTimeout(15_000).wait();
      assert.ok(await hasText(page, module.shows), `${module.entry} shows its demo data`);
    }
    assert.deepEqual(errors, []);
  });

  test('a report exported from the point of sale lands in Downloads and opens', async () => {
    const page = await mainPage(suite.host.browser);
    await openModule(page, 'Point of Sale');
    await page.locator(aria('heading', 'Point of Sale')).setTimeout(15_000).wait();
    /** Clicks the last element matching `selector` whose text starts so, once `count` such show. */
    const click = (selector: string, text: string, count = 1) =>
      page.evaluate(
        (within, wanted, needed) => {
          const hits = [...document.querySelectorAll<HTMLElement>(within)].filter((element) =>
            element.textContent?.trim().startsWith(wanted),
          );
          const hit = hits.length >= needed ? hits[hits.length - 1] : undefined;
          hit?.click();
          return hit !== undefined;
        },
        selector,
        text,
        count,
      );
    // The till asks for a location first.
    await waitFor(() => click('[role="dialog"] button', 'Main Shop'), 'the location choice');
    await waitFor(() => click('[role="tab"]', 'Reports'), 'the reports tab');
    await waitFor(() => click('[role="tab"]', 'Reports', 2), 'the reports list');
    await page.locator(aria('table', 'Sales Report')).setTimeout(15_000).wait();
    await page.locator(`${aria('button', 'Export CSV')}:not([disabled])`).click();

    const saved = path.join(suite.host.home, 'Downloads', 'sales_report.csv');
    await waitFor(
      () => existsSync(saved) && readFileSync(suite.host.openerLog, 'utf8'),
      'the export',
    );
    assert.match(readFileSync(saved, 'utf8'), /^\uFEFF"Date","Receipt #","Cashier"/);
    assert.match(readFileSync(suite.host.openerLog, 'utf8'), /Downloads\/sales_report\.csv/);
  });

  test('a contract document uploaded in the window downloads through the host and opens', async () => {
    const page = await mainPage(suite.host.browser);
    await openModule(page, 'Contracts');
    await page.locator(aria('heading', 'Contracts')).setTimeout(15_000).wait();
    await page.locator('tr ::-p-text(Forklift maintenance 2024)').setTimeout(15_000).click();
    await page.locator(aria('heading', 'Document')).setTimeout(15_000).wait();

    const folder = mkdtempSync(path.join(tmpdir(), 'velmora-contract-'));
    const original = path.join(folder, 'Forklift service terms.pdf');
    const bytes = `%PDF-1.4\n% forklift service terms ${String(Date.now())}\n%%EOF\n`;
    writeFileSync(original, bytes);
    const input = await page.waitForSelector('input[type="file"][aria-label="New version file"]');
    await (input as ElementHandle<HTMLInputElement>).uploadFile(original);
    await page.locator('::-p-text(Forklift service terms.pdf)').setTimeout(15_000).wait();
    await page.evaluate(() => {
      const download = [...document.querySelectorAll('button')].find(
        (button) => button.textContent?.trim() === 'Download',
      );
      download?.click();
    });

    const opened = await waitFor(() => {
      const line = readFileSync(suite.host.openerLog, 'utf8')
        .split('\n')
        .find((entry) => entry.endsWith('Forklift service terms.pdf'));
      return line !== undefined && existsSync(line) ? line : undefined;
    }, 'the opened document');
    assert.equal(readFileSync(opened, 'utf8'), bytes);
    rmSync(folder, { recursive: true, force: true });
  });
});
