// The Mail screen in Chromium against the stand-in service: how long the first page of threads
// takes to paint once its answer has arrived, and each further page while scrolling, for the demo
// inbox and for an inbox of 5,000 threads; and how long a 1 MB HTML mail takes to show in its
// frame beside a small one. Figures only, nothing asserted. Serves the interface built in
// VELMORA_UI_DIST (else ui/dist), built for the local environment.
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
} from '../e2e/browser/support.ts';
import { median, row, sleep } from './support.ts';

const RUNS = 5;
const PAGES = 5;
const BULK = 5_000;

/**
 * In the page: runs `act`, then answers the milliseconds from the arrival of the list's last
 * answer to the frame painted after the list holds at least `rows` rows.
 */
function paintAfterAnswer({ rows, act }: { rows: number; act: string }): Promise<number> {
  const list = () => document.querySelectorAll('[data-thread-id]').length;
  const answers = () =>
    performance
      .getEntriesByType('resource')
      .filter((entry) =>
        /\/mail\/orgs\/[^/]+\/threads\?/.test(entry.name),
      ) as PerformanceResourceTiming[];
  performance.setResourceTimingBufferSize(100_000);
  const before = answers().length;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`the list did not reach ${String(rows)} rows in 20 s`));
    }, 20_000);
    const check = () => {
      // The list shows once all of its answers (threads, accounts, unread total) are in.
      const fresh = answers().slice(before);
      const last = fresh.reduce<PerformanceResourceTiming | undefined>(
        (latest, entry) =>
          latest === undefined || entry.responseEnd > latest.responseEnd ? entry : latest,
        undefined,
      );
      if (list() >= rows && last !== undefined) {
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
    if (act === 'inbox') {
      const inbox = [...document.querySelectorAll('nav[aria-label="Mail folders"] button')].find(
        (button) => button.textContent?.startsWith('Inbox'),
      );
      (inbox as HTMLElement | undefined)?.click();
    } else {
      const scroller = document.querySelector('[data-testid="mail-thread-list"]');
      if (scroller === null) throw new Error('no thread list');
      scroller.scrollTop = scroller.scrollHeight;
    }
    requestAnimationFrame(check);
  });
}

/** In the page: opens the thread of `subject` and answers the ms until its frame has painted. */
function openMailFrame(subject: string): Promise<number> {
  const target = [...document.querySelectorAll<HTMLElement>('[data-thread-id]')].find((element) =>
    element.textContent?.includes(subject),
  );
  if (target === undefined) throw new Error(`no row for ${subject}`);
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const timer = setTimeout(() => {
      reject(new Error(`${subject} did not show within 30 s`));
    }, 30_000);
    const check = () => {
      const frame = document.querySelector<HTMLIFrameElement>('article iframe');
      const end = frame?.contentDocument?.querySelector('[id$="bench-end"]');
      if (end !== null && end !== undefined) {
        clearTimeout(timer);
        requestAnimationFrame(() =>
          setTimeout(() => {
            resolve(performance.now() - started);
          }),
        );
        return;
      }
      requestAnimationFrame(check);
    };
    target.click();
    requestAnimationFrame(check);
  });
}

async function openMailTab(page: Page): Promise<void> {
  await page.goto(`${SHELL_ORIGIN}/`, { waitUntil: 'load' });
  await signIn(page, 'amina');
  await page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Mail', exact: true })
    .click();
  await page.getByTestId('mail-thread-list').waitFor();
}

async function showFolder(page: Page, label: string): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Mail folders' })
    .getByRole('button', { name: label })
    .click();
}

async function firstPage(page: Page): Promise<number[]> {
  const times: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    await showFolder(page, 'Drafts');
    await page
      .getByText(/No emails found|No more emails/)
      .first()
      .waitFor();
    times.push(await page.evaluate(paintAfterAnswer, { rows: 30, act: 'inbox' }));
    await sleep(200);
  }
  return times;
}

async function furtherPages(page: Page): Promise<number[]> {
  const times: number[] = [];
  for (let next = 2; next <= PAGES; next += 1) {
    times.push(await page.evaluate(paintAfterAnswer, { rows: next * 30, act: 'scroll' }));
    await sleep(200);
  }
  return times;
}

const ms = (value: number) => value.toFixed(1);
const paragraph = '<p>Quarterly shipment ledger line: container, origin, destination, weight.</p>';
const htmlOf = (bytes: number) =>
  `<html><body>${paragraph.repeat(Math.ceil(bytes / paragraph.length))}<p id="bench-end">end</p></body></html>`;

assertLocalBuild();
const server = await startStaticServer();
const service = await startStandInService();
const browser = await launchBrowser();
try {
  await service.reset();
  await service.control('POST', '/control/seed', { fixture: 'demo' });
  for (const [subject, bytes] of [
    ['Bench small HTML', 1_000],
    ['Bench 1 MB HTML', 1_000_000],
  ] as const) {
    await service.control('POST', '/control/mail/deliver', {
      from: { email: 'bench@example.com', name: 'Bench' },
      subject,
      html: htmlOf(bytes),
    });
  }
  const shell = await openShellPage(browser);
  const { page } = shell;
  await openMailTab(page);
  const demoFirst = await firstPage(page);
  const bulk = await service.control<{ inserted: number; duration_ms: number }>(
    'POST',
    '/control/mail/bulk',
    { count: BULK },
  );
  const bulkFirst = await firstPage(page);
  const bulkMore = await furtherPages(page);
  await shell.close();

  // The mails in their frames, in a fresh page that has opened nothing else.
  const reader = await openShellPage(browser);
  await openMailTab(reader.page);
  await reader.page.getByPlaceholder('Search emails...').fill('Bench');
  await reader.page.locator('[data-thread-id]').filter({ hasText: 'Bench 1 MB HTML' }).waitFor();
  const small: number[] = [];
  const large: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    small.push(await reader.page.evaluate(openMailFrame, 'Bench small HTML'));
    await sleep(300);
    large.push(await reader.page.evaluate(openMailFrame, 'Bench 1 MB HTML'));
    await sleep(300);
  }
  const errors = [...shell.pageErrors, ...reader.pageErrors];
  await reader.close();

  console.log(`\nmail list: answer arrived → rows painted (ms), median of ${String(RUNS)}`);
  row('measure', 'demo inbox', `${String(bulk.inserted)} more`, 'ratio', '');
  row(
    'first page of 30',
    ms(median(demoFirst)),
    ms(median(bulkFirst)),
    (median(bulkFirst) / median(demoFirst)).toFixed(2),
    '',
  );
  bulkMore.forEach((time, index) => {
    row(`load-more page ${String(index + 2)}`, '', ms(time), '', '');
  });
  console.log(`\nmail frame: click → body painted in its frame (ms), ${String(RUNS)} opens each`);
  row('measure', '1 KB HTML', '1 MB HTML', 'ratio', '');
  // The first open sanitises the mail; later opens reuse the sanitised copy.
  const [smallFirst = 0, ...smallAgain] = small;
  const [largeFirst = 0, ...largeAgain] = large;
  row('first open', ms(smallFirst), ms(largeFirst), (largeFirst / smallFirst).toFixed(2), '');
  row(
    'opened again (median)',
    ms(median(smallAgain)),
    ms(median(largeAgain)),
    (median(largeAgain) / median(smallAgain)).toFixed(2),
    '',
  );
  if (errors.length) console.log(`\npage errors: ${errors.join('; ')}`);
} finally {
  await browser.close();
  await service.stop();
  await stopServer(server);
}
