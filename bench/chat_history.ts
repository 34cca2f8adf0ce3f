// The chat with a long history, in the real desktop window against the stand-in service: opening
// a conversation of 10,000 messages beside one of 20, long tasks (the engine's long-task entries)
// while scrolling back through earlier pages, and the size of the interface's entry chunk and of
// the chat's chunks.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import type { Page } from 'puppeteer-core';
import { DEMO_PASSWORD, startStandInService, uiDist } from '../e2e/browser/support.ts';
import { signInOnMainWindow, startHost } from '../e2e/window/support.ts';
import { median, row, sleep } from './support.ts';

const OPENS = 10;
const PAGES = 5;
/** Pixels scrolled up per frame: a brisk flick. */
const SCROLL_STEP = 150;

const LONG = { title: 'Baraka Mwita', text: 'Archive', count: 10_000 };
const SHORT = { title: 'Chidi Okafor', text: 'Recent', count: 20 };
const ELSEWHERE = { title: 'Weekend plans', newest: 'Who brings the charcoal?' };

/**
 * In the page: clicks the row of a conversation and answers the milliseconds until the message
 * with the text `newest` has been painted inside the message list.
 */
function timeOpen({ title, newest }: { title: string; newest: string }): Promise<number> {
  const rows = document.querySelectorAll<HTMLElement>(
    'nav[aria-label="Conversations"] [data-testid="conversation-row"]',
  );
  const target = [...rows].find((element) => element.textContent?.includes(title));
  if (target === undefined) throw new Error(`no conversation row for ${title}`);
  // Positions are read only once the row exists: until then the check forces no layout.
  const shown = () => {
    const list = document.querySelector('[data-testid="message-list"]');
    const text = [...(list?.querySelectorAll('[data-testid="message"] p') ?? [])].find(
      (element) => element.textContent === newest,
    );
    if (list === null || text === undefined) return false;
    const view = list.getBoundingClientRect();
    const box = text.getBoundingClientRect();
    return box.bottom > view.top && box.top < view.bottom;
  };
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const observer = new MutationObserver(() => {
      if (!shown()) return;
      observer.disconnect();
      clearTimeout(timer);
      // A task queued from a frame callback runs once that frame has been painted.
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - started)));
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error(`${newest} was not shown within 10 s`));
    }, 10_000);
    observer.observe(document.body, {
      subtree: true,
      childList: true,
      attributes: true,
      characterData: true,
    });
    target.click();
  });
}

interface ScrollFigures {
  frames: number;
  pages: number;
  longTasks: number[];
}

/**
 * In the page: scrolls the open message list up by `step` pixels a frame until `pages` earlier
 * pages have loaded (their notice came and went) or `frames` frames have passed, recording the
 * long tasks meanwhile and for a moment after.
 */
function scrollBack({
  step,
  pages,
  frames,
}: {
  step: number;
  pages: number;
  frames: number;
}): Promise<ScrollFigures> {
  const list = document.querySelector<HTMLElement>('[data-testid="message-list"]');
  if (list === null) throw new Error('no message list');
  const longTasks: number[] = [];
  const observer = new PerformanceObserver((entries) => {
    for (const entry of entries.getEntries()) longTasks.push(entry.duration);
  });
  observer.observe({ type: 'longtask' });
  const loadingNow = () =>
    list.firstElementChild?.textContent?.includes('Loading earlier messages') ?? false;
  let frame = 0;
  let loaded = 0;
  let loading = false;
  return new Promise((resolve, reject) => {
    const tick = () => {
      const now = loadingNow();
      if (loading && !now) loaded += 1;
      loading = now;
      if (loaded >= pages || frame >= frames) {
        setTimeout(() => {
          for (const entry of observer.takeRecords()) longTasks.push(entry.duration);
          observer.disconnect();
          resolve({ frames: frame, pages: loaded, longTasks });
        }, 500);
        return;
      }
      if (frame > 10_000) {
        observer.disconnect();
        reject(new Error(`only ${String(loaded)} pages loaded in ${String(frame)} frames`));
        return;
      }
      frame += 1;
      list.scrollTop = Math.max(0, list.scrollTop - step);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

async function open(page: Page, title: string, newest: string): Promise<number> {
  const ms = await page.evaluate(timeOpen, { title, newest });
  await sleep(300);
  return ms;
}

/** Raw and gzip sizes in kB of files of the build's assets folder. */
function sizes(files: Iterable<string>): { raw: number; gzip: number } {
  let raw = 0;
  let gzip = 0;
  for (const file of files) {
    const bytes = readFileSync(path.join(uiDist, 'assets', file));
    raw += bytes.length;
    gzip += gzipSync(bytes).length;
  }
  return { raw: raw / 1000, gzip: gzip / 1000 };
}

/** The chunks the chat's own chunks import, themselves included, without the entry. */
function chatChunks(entry: string): Set<string> {
  const found = new Set<string>();
  const entryCode = readFileSync(path.join(uiDist, 'assets', entry), 'utf8');
  const pending = ['ChatPane-', 'ConversationList-', 'session-'].map((prefix) => {
    const name = new RegExp(`[/"](${prefix}[\\w-]+\\.js)`).exec(entryCode)?.[1];
    if (name === undefined) throw new Error(`the entry chunk loads no ${prefix}*.js`);
    return name;
  });
  while (pending.length) {
    const file = pending.pop() as string;
    if (file === entry || found.has(file)) continue;
    found.add(file);
    const code = readFileSync(path.join(uiDist, 'assets', file), 'utf8');
    for (const match of code.matchAll(/(?:from|import)\s*"\.\/([\w-]+\.js)"/g)) {
      if (match[1]) pending.push(match[1]);
    }
  }
  return found;
}

const service = await startStandInService();
const host = await startHost();
try {
  await service.reset();
  const person = (username: string, display_name: string) => ({
    username,
    password: DEMO_PASSWORD,
    display_name,
  });
  const seeded = await service.control<{ conversations: { long: { id: string } } }>(
    'POST',
    '/control/seed',
    {
      users: [
        person('amina', 'Amina Mushi'),
        person('baraka', LONG.title),
        person('chidi', SHORT.title),
      ],
      conversations: [
        {
          key: 'long',
          type: 'direct',
          members: ['baraka', 'amina'],
          messages: [{ from: 'baraka', text: LONG.text, count: LONG.count }],
        },
        {
          key: 'short',
          type: 'direct',
          members: ['chidi', 'amina'],
          messages: [{ from: 'chidi', text: SHORT.text, count: SHORT.count }],
        },
        {
          key: 'elsewhere',
          type: 'group',
          name: ELSEWHERE.title,
          members: ['amina', 'baraka', 'chidi'],
          messages: [{ from: 'chidi', text: ELSEWHERE.newest }],
        },
      ],
    },
  );

  const page = await signInOnMainWindow(host.browser, 'amina', 'chats');
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.waitForFunction(
    (title) =>
      [...document.querySelectorAll('[data-testid="conversation-row"]')].some((element) =>
        element.textContent?.includes(title),
      ),
    { timeout: 20_000 },
    ELSEWHERE.title,
  );
  const size = await page.evaluate(() => `${String(innerWidth)}×${String(innerHeight)}`);

  // 1. Opening each conversation from another one, alternately.
  const longOpens: number[] = [];
  const shortOpens: number[] = [];
  for (let round = 0; round < OPENS; round += 1) {
    await open(page, ELSEWHERE.title, ELSEWHERE.newest);
    longOpens.push(await open(page, LONG.title, `${LONG.text} ${String(LONG.count)}`));
    await open(page, ELSEWHERE.title, ELSEWHERE.newest);
    shortOpens.push(await open(page, SHORT.title, `${SHORT.text} ${String(SHORT.count)}`));
  }

  // 2. Scrolling back through earlier pages, beside the short conversation scrolled as long.
  await open(page, LONG.title, `${LONG.text} ${String(LONG.count)}`);
  const longScroll = await page.evaluate(scrollBack, {
    step: SCROLL_STEP,
    pages: PAGES,
    frames: 100_000,
  });
  await open(page, SHORT.title, `${SHORT.text} ${String(SHORT.count)}`);
  const shortScroll = await page.evaluate(scrollBack, {
    step: SCROLL_STEP,
    pages: 100_000,
    frames: longScroll.frames,
  });
  const fetchedPages = (
    await service.requests('GET', `/conversations/${seeded.conversations.long.id}/messages`)
  ).flatMap((request) => {
    const query = new URL(request.url, 'http://localhost').searchParams;
    return query.has('before') ? [query.get('limit') ?? '?'] : [];
  });

  // 3. Chunk sizes.
  const html = readFileSync(path.join(uiDist, 'index.html'), 'utf8');
  const entry = /assets\/(index-[\w-]+\.js)/.exec(html)?.[1];
  if (entry === undefined) throw new Error('index.html loads no entry chunk');
  const chat = chatChunks(entry);
  const entrySize = sizes([entry]);
  const chatSize = sizes(chat);

  const ms = (value: number) => value.toFixed(1);
  const ratio = (value: number, baseline: number) => `${(value / baseline).toFixed(1)}×`;
  const sum = (values: number[]) => values.reduce((total, value) => total + value, 0);

  console.log(
    `opening a conversation in the desktop window (${size}), click to newest message painted, ` +
      `median of ${String(OPENS)}`,
  );
  row('measure', `${String(LONG.count)} msgs`, `${String(SHORT.count)} msgs`, 'ratio', 'target');
  const longMedian = median(longOpens);
  const shortMedian = median(shortOpens);
  row('open (ms)', ms(longMedian), ms(shortMedian), ratio(longMedian, shortMedian), '<= 200 ms');
  row('first open, nothing held (ms)', ms(longOpens[0] ?? NaN), ms(shortOpens[0] ?? NaN), '', '');

  console.log(
    `\nscrolling up ${String(SCROLL_STEP)} px a frame for ${String(longScroll.frames)} frames ` +
      `(${String(longScroll.pages)} earlier pages shown; fetched: ${fetchedPages.join(', ')})`,
  );
  row('measure', `${String(LONG.count)} msgs`, `${String(SHORT.count)} msgs`, '', 'target');
  row(
    'long tasks > 50 ms',
    String(longScroll.longTasks.length),
    String(shortScroll.longTasks.length),
    '',
    '0',
  );
  row(
    'long tasks, total (ms)',
    ms(sum(longScroll.longTasks)),
    ms(sum(shortScroll.longTasks)),
    '',
    '',
  );
  row(
    'longest task (ms)',
    ms(Math.max(0, ...longScroll.longTasks)),
    ms(Math.max(0, ...shortScroll.longTasks)),
    '',
    '',
  );

  console.log(`\ninterface chunks (kB)`);
  row('chunk', 'raw', 'gzip', '', '');
  row(`entry ${entry}`, entrySize.raw.toFixed(1), entrySize.gzip.toFixed(1), '', '');
  row(
    `chat, ${String(chat.size)} chunks`,
    chatSize.raw.toFixed(1),
    chatSize.gzip.toFixed(1),
    '',
    '',
  );
  if (errors.length) console.log(`\npage errors: ${errors.join('; ')}`);
} finally {
  await host.stop();
  await service.stop();
}
