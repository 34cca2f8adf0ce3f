// The equipment service's facility map in the real desktop window against the stand-in service,
// its tiles drawn by the stand-in: the demo's facilities as the baseline, then 2,000 more. For
// each: how long the Map tab takes from the click until every pin is on screen, and the engine's
// long tasks (over 50 ms) while the map is dragged about with the mouse. Figures only, nothing
// asserted.
import type { Page } from 'puppeteer-core';
import { startStandInService } from '../e2e/browser/support.ts';
import { signInOnMainWindow, startHost, waitFor } from '../e2e/window/support.ts';
import { row, sleep } from './support.ts';

const EXTRA = 2_000;
const DRAGS = 8;

const clickTab = (page: Page, label: string) =>
  page.evaluate((wanted) => {
    const tab = [...document.querySelectorAll<HTMLElement>('[role="tab"]')].find(
      (element) => element.textContent?.trim() === wanted,
    );
    if (tab === undefined) throw new Error(`no tab ${wanted}`);
    tab.click();
  }, label);

/** In the page: clicks the Map tab; answers the facilities and ms until their pins are painted. */
function openMap(): Promise<{ pins: number; ms: number }> {
  const tab = [...document.querySelectorAll<HTMLElement>('[role="tab"]')].find(
    (element) => element.textContent?.trim() === 'Map',
  );
  if (tab === undefined) throw new Error('no Map tab');
  return new Promise((resolve, reject) => {
    const started = performance.now();
    const timer = setTimeout(() => {
      reject(new Error('the map did not settle within 60 s'));
    }, 60_000);
    const check = () => {
      const loading = document.body.innerText.includes('Loading map data...');
      const counted = /(\d+) facilit(y|ies) ·/.exec(document.body.innerText);
      const pins = Number(counted?.[1] ?? 0);
      const drawn = document.querySelector('.leaflet-overlay-pane canvas') !== null;
      if (!loading && pins > 0 && drawn) {
        clearTimeout(timer);
        requestAnimationFrame(() =>
          setTimeout(() => {
            resolve({ pins, ms: performance.now() - started });
          }),
        );
        return;
      }
      requestAnimationFrame(check);
    };
    tab.click();
    requestAnimationFrame(check);
  });
}

interface PanFigures {
  longTasks: number[];
  frames: number;
  seconds: number;
}

/** Drags the map about with the real mouse; the long tasks and frames meanwhile. */
async function pan(page: Page): Promise<PanFigures> {
  const box = await page.evaluate(() => {
    const map = document.querySelector('.leaflet-container')?.getBoundingClientRect();
    return map === undefined ? null : { x: map.x, y: map.y, width: map.width, height: map.height };
  });
  if (box === null) throw new Error('no map on screen');
  await page.evaluate(() => {
    const state = { longTasks: [] as number[], frames: 0, running: true };
    Object.assign(window, { benchPan: state });
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) state.longTasks.push(entry.duration);
    }).observe({ type: 'longtask' });
    const frame = () => {
      state.frames += 1;
      if (state.running) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const started = performance.now();
  const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  for (let drag = 0; drag < DRAGS; drag += 1) {
    const angle = (drag * Math.PI) / 4;
    const reach = Math.min(box.width, box.height) * 0.35;
    await page.mouse.move(centre.x, centre.y);
    await page.mouse.down();
    for (let step = 1; step <= 30; step += 1) {
      await page.mouse.move(
        centre.x + (Math.cos(angle) * reach * step) / 30,
        centre.y + (Math.sin(angle) * reach * step) / 30,
      );
      await sleep(16);
    }
    await page.mouse.up();
    await sleep(250);
  }
  const seconds = (performance.now() - started) / 1000;
  const frames = await page.evaluate(() => {
    const state = (window as unknown as { benchPan: { frames: number; running: boolean } })
      .benchPan;
    state.running = false;
    return state.frames;
  });
  // Long-task entries are delivered a moment after their task.
  await sleep(500);
  const longTasks = await page.evaluate(
    () => (window as unknown as { benchPan: { longTasks: number[] } }).benchPan.longTasks,
  );
  return { longTasks, frames, seconds };
}

async function measure(page: Page) {
  await clickTab(page, 'Facilities');
  await sleep(500);
  const shown = await page.evaluate(openMap);
  await sleep(1000);
  return { ...shown, ...(await pan(page)) };
}

const service = await startStandInService();
await service.control('POST', '/control/seed', { fixture: 'demo' });
const host = await startHost();
try {
  const page = await signInOnMainWindow(host.browser, 'amina', 'sanarel');
  await waitFor(
    () =>
      page.evaluate(() =>
        [...document.querySelectorAll('[role="tab"]')].some(
          (tab) => tab.textContent?.trim() === 'Map',
        ),
      ),
    'the Sanarel tabs',
  );
  const demo = await measure(page);
  await service.control('POST', '/control/sanarel/facilities', { count: EXTRA });
  const many = await measure(page);

  const worst = (values: number[]) => (values.length ? Math.max(...values) : 0);
  console.log('\nfacility map in the real window, tiles from the stand-in');
  row('measure', `${String(demo.pins)} pins`, `${String(many.pins)} pins`, 'ratio', '');
  row(
    'Map tab → every pin painted (ms)',
    demo.ms.toFixed(0),
    many.ms.toFixed(0),
    (many.ms / demo.ms).toFixed(1),
    '',
  );
  row(
    `long tasks over 50 ms in ${String(DRAGS)} drags`,
    String(demo.longTasks.length),
    String(many.longTasks.length),
    '',
    '',
  );
  row(
    'longest task while dragging (ms)',
    worst(demo.longTasks).toFixed(0),
    worst(many.longTasks).toFixed(0),
    '',
    '',
  );
  row(
    'frames per second while dragging',
    (demo.frames / demo.seconds).toFixed(0),
    (many.frames / many.seconds).toFixed(0),
    '',
    '',
  );
} finally {
  await host.stop();
  await service.stop();
}
