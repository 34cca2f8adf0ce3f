// The point of sale in Chromium against the stand-in service, with the demo shop's eight products
// as the baseline and then catalogues of 1,000 and 20,000 products, all stocked at the Main Shop:
// - each keystroke in the till's search box, from the key event until the page has handled it and
//   laid itself out again (the client's share of search-as-you-type; one frame is 16.7 ms), and
//   the search answer's arrival until its results are laid out;
// - the till's product tiles, from the catalogue's answer until they are painted;
// - the inventory report of the Main Shop (8 and 1,000 lines): answer → table painted, and the
//   Export CSV click until the file has been written and opened through the host's commands.
// Figures only, nothing asserted. Serves the interface built in VELMORA_UI_DIST (else ui/dist),
// built for the local environment.
import type { Page } from 'playwright-core';
import {
  assertLocalBuild,
  launchBrowser,
  openShellPage,
  signIn,
  SHELL_ORIGIN,
  startStandInService,
  startStaticServer,
  stopServer,
  type StandInService,
} from '../e2e/browser/support.ts';
import { median, row, sleep } from './support.ts';

const RUNS = 5;
/** Typed one key at a time, 60 ms apart, as a cashier types. */
const TYPED = 'mango juice 1';

interface Figures {
  keystroke: number[];
  results: number[];
  tiles: number[];
}

/** In the page: times every key typed into the till's search box (see the file's head). */
function watchKeystrokes(): void {
  const state = { keys: [] as number[], results: [] as number[] };
  Object.assign(window, { benchKeys: state });
  window.addEventListener(
    'keydown',
    (event) => {
      if (!(event.target instanceof HTMLInputElement) || event.target.type !== 'search') return;
      const pressed = event.timeStamp;
      // Runs after the key's text is in the box and React has rendered it, and after any frame
      // the browser drew first; the forced layout covers the rest.
      setTimeout(() => {
        void document.body.getBoundingClientRect().height;
        state.keys.push(performance.now() - pressed);
      });
    },
    true,
  );
  performance.setResourceTimingBufferSize(100_000);
  new MutationObserver(() => {
    const list = document.querySelector('[aria-label="Search results"]');
    if (list === null || list.getAttribute('data-bench-seen') !== null) return;
    list.setAttribute('data-bench-seen', '');
    void list.getBoundingClientRect().height;
    const shown = performance.now();
    const answers = performance
      .getEntriesByType('resource')
      .filter((entry) => /\/products\?q=/.test(entry.name)) as PerformanceResourceTiming[];
    const last = answers.reduce((latest, entry) => Math.max(latest, entry.responseEnd), 0);
    state.results.push(shown - last);
  }).observe(document, { childList: true, subtree: true });
}

/** In the page: clicks a category chip; answers the catalogue's answer → tiles painted (ms). */
function tilesAfterAnswer(chip: string): Promise<number> {
  const answers = () =>
    (performance.getEntriesByType('resource') as PerformanceResourceTiming[]).filter(
      (entry) => /\/products(\?|$)/.test(entry.name) && !entry.name.includes('q='),
    );
  const before = answers().length;
  const section = document.querySelector('section[aria-label="Products"]');
  const button = [...(section?.querySelectorAll<HTMLButtonElement>('button') ?? [])].find(
    (element) => element.textContent === chip,
  );
  if (section === null || button === undefined) throw new Error(`no chip ${chip}`);
  return new Promise((resolve, reject) => {
    let answer: PerformanceResourceTiming | undefined;
    let changed = false;
    // The tiles change once the fresh answer is in; the chips' own change comes before it.
    const observer = new MutationObserver(() => {
      answer ??= answers().slice(before).at(-1);
      if (answer !== undefined) changed = true;
    });
    observer.observe(section, { childList: true, subtree: true, characterData: true });
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error('the tiles did not change within 30 s'));
    }, 30_000);
    const check = () => {
      if (changed && answer !== undefined) {
        const arrived = answer.responseEnd;
        observer.disconnect();
        clearTimeout(timer);
        requestAnimationFrame(() =>
          setTimeout(() => {
            resolve(performance.now() - arrived);
          }),
        );
        return;
      }
      requestAnimationFrame(check);
    };
    button.click();
    requestAnimationFrame(check);
  });
}

/** In the page: toggles "Low Stock Only" off and answers answer → `rows` rows painted (ms). */
function reportAfterAnswer(rows: number): Promise<number> {
  const answers = () =>
    (performance.getEntriesByType('resource') as PerformanceResourceTiming[]).filter((entry) =>
      entry.name.includes('/reports/inventory'),
    );
  const before = answers().length;
  const lowOnly = [...document.querySelectorAll('label')]
    .find((label) => label.textContent?.includes('Low Stock Only'))
    ?.querySelector('input');
  if (lowOnly === null || lowOnly === undefined) throw new Error('no low-stock box');
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`the report did not reach ${String(rows)} rows in 30 s`));
    }, 30_000);
    const check = () => {
      const last = answers().slice(before).at(-1);
      const shown = document.querySelectorAll('table[aria-label="Inventory Report"] tbody tr');
      if (last !== undefined && shown.length === rows) {
        clearTimeout(timer);
        requestAnimationFrame(() =>
          setTimeout(() => {
            resolve(performance.now() - last.responseEnd);
          }),
        );
        return;
      }
      requestAnimationFrame(check);
    };
    lowOnly.click();
    requestAnimationFrame(check);
  });
}

/** In the page: Export CSV → the file opened through the host (ms) and the file's size. */
function exportReport(): Promise<{ ms: number; bytes: number }> {
  interface Call {
    command: string;
    args: { content?: string };
  }
  const bridge = (window as unknown as { __velmoraTestBridge: { calls: Call[] } })
    .__velmoraTestBridge;
  const button = [...document.querySelectorAll('button')].find(
    (element) => element.textContent === 'Export CSV',
  );
  if (button === undefined) throw new Error('no Export CSV button');
  bridge.calls.length = 0;
  return new Promise((resolve) => {
    const push = bridge.calls.push.bind(bridge.calls);
    const started = performance.now();
    bridge.calls.push = (...calls: Call[]) => {
      const count = push(...calls);
      if (calls.some((call) => call.command === 'open_file')) {
        const ms = performance.now() - started;
        bridge.calls.push = push;
        const saved = bridge.calls.find((call) => call.command === 'save_text_to_downloads');
        resolve({ ms, bytes: new Blob([saved?.args.content ?? '']).size });
      }
      return count;
    };
    button.click();
  });
}

async function openPos(page: Page): Promise<void> {
  await page.goto(`${SHELL_ORIGIN}/?testBridge=1`, { waitUntil: 'load' });
  await signIn(page, 'amina');
  await page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Point of Sale' })
    .click();
  await page.getByRole('heading', { name: 'Point of Sale', exact: true }).waitFor();
  const picker = page.getByRole('dialog', { name: 'Select Your Location' });
  await picker.getByRole('button', { name: /Main Shop/ }).click();
  await picker.waitFor({ state: 'detached' });
}

const tab = (page: Page, name: string) =>
  page.getByRole('tablist', { name: 'Point of Sale' }).getByRole('tab', { name, exact: true });

async function till(page: Page): Promise<Figures> {
  await tab(page, 'Products').click();
  await tab(page, 'Checkout').click();
  await page.getByTestId('pos-product-grid').locator('button').first().waitFor();
  const tiles: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    await page.evaluate(tilesAfterAnswer, 'Beverages');
    tiles.push(await page.evaluate(tilesAfterAnswer, 'All'));
  }
  await page.evaluate(() => {
    const state = (window as unknown as { benchKeys: { keys: number[]; results: number[] } })
      .benchKeys;
    state.keys.length = 0;
    state.results.length = 0;
  });
  const search = page.getByRole('searchbox', { name: 'Search products' });
  for (let run = 0; run < RUNS; run += 1) {
    await search.fill('');
    await sleep(300);
    await search.focus();
    await page.keyboard.type(TYPED, { delay: 60 });
    await page.getByRole('option').first().waitFor();
    await sleep(100);
  }
  const { keys, results } = await page.evaluate(
    () => (window as unknown as { benchKeys: { keys: number[]; results: number[] } }).benchKeys,
  );
  return { keystroke: keys, results, tiles };
}

async function inventoryReport(page: Page, rows: number) {
  await tab(page, 'Reports').click();
  await page
    .getByRole('tablist', { name: 'Reports' })
    .getByRole('tab', { name: 'Reports', exact: true })
    .click();
  await page.getByRole('button', { name: /Inventory Report/ }).click();
  await page.getByRole('combobox', { name: 'Location' }).click();
  await page.getByRole('option', { name: 'Main Shop' }).click();
  await page
    .locator('table[aria-label="Inventory Report"] tbody tr')
    .nth(rows - 1)
    .waitFor();
  const render: number[] = [];
  const exported: number[] = [];
  let bytes = 0;
  for (let run = 0; run < RUNS; run += 1) {
    await page.evaluate(reportAfterAnswer, 1);
    render.push(await page.evaluate(reportAfterAnswer, rows));
    await sleep(200);
    const done = await page.evaluate(exportReport);
    exported.push(done.ms);
    bytes = done.bytes;
    await sleep(200);
  }
  return { render, exported, bytes };
}

async function seedCatalogue(service: StandInService, count: number): Promise<number> {
  const seeded = await service.control<{ inserted: number }>('POST', '/control/pos/catalogue', {
    count,
  });
  return seeded.inserted;
}

const ms = (value: number) => value.toFixed(1);
const p95 = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))] ?? 0;
};

assertLocalBuild();
const server = await startStaticServer();
const service = await startStandInService();
const browser = await launchBrowser();
try {
  await service.reset();
  await service.control('POST', '/control/seed', { fixture: 'demo' });
  const shell = await openShellPage(browser);
  const { page } = shell;
  await page.addInitScript(() => {
    Object.assign(window, {
      __velmoraTestBridgeAnswers: {
        save_text_to_downloads: (args: { filename: string }) =>
          `/home/bench/Downloads/${args.filename}`,
        open_file: null,
      },
    });
  });
  await page.addInitScript(watchKeystrokes);
  await openPos(page);

  const small = await till(page);
  const smallReport = await inventoryReport(page, 8);
  await seedCatalogue(service, 992);
  const thousandReport = await inventoryReport(page, 1_000);
  await seedCatalogue(service, 19_000);
  const large = await till(page);
  const errors = shell.pageErrors;
  await shell.close();

  console.log(
    `\npoint of sale till: search box typed "${TYPED}" ${String(RUNS)} times (ms per key)`,
  );
  row('measure', '8 products', '20,000 products', 'ratio', '');
  const line = (label: string, pick: (values: number[]) => number, of: keyof Figures) => {
    row(
      label,
      ms(pick(small[of])),
      ms(pick(large[of])),
      (pick(large[of]) / pick(small[of])).toFixed(2),
      '',
    );
  };
  line('key → handled, laid out (median)', median, 'keystroke');
  line('key → handled, laid out (p95)', p95, 'keystroke');
  line('key → handled, laid out (worst)', (values) => Math.max(...values), 'keystroke');
  line('search answer → results laid out', median, 'results');
  line('catalogue answer → tiles painted', median, 'tiles');

  console.log(`\ninventory report of the Main Shop, median of ${String(RUNS)} (ms)`);
  row('measure', '8 lines', '1,000 lines', 'ratio', '');
  row(
    'answer → table painted',
    ms(median(smallReport.render)),
    ms(median(thousandReport.render)),
    (median(thousandReport.render) / median(smallReport.render)).toFixed(2),
    '',
  );
  row(
    'Export CSV → saved and opened',
    ms(median(smallReport.exported)),
    ms(median(thousandReport.exported)),
    (median(thousandReport.exported) / median(smallReport.exported)).toFixed(2),
    '',
  );
  row(
    'file size (KB)',
    (smallReport.bytes / 1024).toFixed(1),
    (thousandReport.bytes / 1024).toFixed(1),
    '',
    '',
  );
  if (errors.length) console.log(`\npage errors: ${errors.join('; ')}`);
} finally {
  await browser.close();
  await service.stop();
  await stopServer(server);
}
