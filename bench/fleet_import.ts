// The fleet's vehicle import in the real desktop window against the stand-in service: from the
// moment a spreadsheet is chosen in "Import Vehicles" until its column mapping is on screen (the
// workbook read in the window, its rows turned into records, the headers mapped to vehicle
// fields), for a workbook of 10,000 vehicles beside one of 100. Figures only, nothing asserted.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import type { ElementHandle, Page } from 'puppeteer-core';
import { STANDIN_DIR, startStandInService } from '../e2e/browser/support.ts';
import { press, signInOnMainWindow, startHost, waitFor } from '../e2e/window/support.ts';
import { median, row, sleep } from './support.ts';

const RUNS = 5;
const SIZES = [100, 10_000] as const;

interface Workbook {
  addWorksheet(name: string): { addRow(values: unknown[]): unknown };
  xlsx: { writeBuffer(): Promise<ArrayBuffer> };
}
// The workbook writer the stand-in service reads uploads with.
const ExcelJS = createRequire(path.join(STANDIN_DIR, 'package.json'))('exceljs') as {
  Workbook: new () => Workbook;
};

const MAKES = ['Toyota', 'Isuzu', 'Nissan', 'Mitsubishi', 'Scania'];

/** A workbook of `count` vehicles under headers as people write them. */
async function workbook(count: number): Promise<Buffer> {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('Vehicles');
  sheet.addRow(['Reg No', 'Vehicle Make', 'Model', 'Year', 'Colour', 'Fuel', 'Mileage', 'VIN']);
  for (let index = 0; index < count; index += 1) {
    sheet.addRow([
      `T ${String(100 + (index % 900))} ${String.fromCharCode(65 + (index % 26))}${String.fromCharCode(65 + (Math.floor(index / 26) % 26))}${String.fromCharCode(65 + (Math.floor(index / 676) % 26))}`,
      MAKES[index % MAKES.length],
      'Hilux',
      2008 + (index % 16),
      'White',
      index % 4 === 0 ? 'Petrol' : 'Diesel',
      10_000 + index * 7,
      `VIN${String(index).padStart(14, '0')}`,
    ]);
  }
  return Buffer.from(await book.xlsx.writeBuffer());
}

/** In the page: waits for the mapping of `rows` rows; answers ms since the file was chosen. */
function mappingShown(rows: string): Promise<number> {
  const started = (window as unknown as { benchChosenAt?: number }).benchChosenAt;
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      reject(new Error(`the mapping of ${rows} rows did not show within 60 s`));
    }, 60_000);
    const check = () => {
      if (started !== undefined && document.body.innerText.includes(`${rows} rows detected`)) {
        clearTimeout(timer);
        // A task queued from a frame callback runs once that frame has been painted.
        requestAnimationFrame(() =>
          setTimeout(() => {
            resolve(performance.now() - started);
          }),
        );
        return;
      }
      requestAnimationFrame(check);
    };
    check();
  });
}

async function importOnce(page: Page, file: string, rows: number): Promise<number> {
  await press(page, 'Import Vehicles');
  const input = await waitFor(
    () => page.$('input[type="file"][aria-label="Vehicle spreadsheet"]'),
    'the file input',
  );
  // The moment the window is handed the file, taken in the page as the input changes.
  await page.evaluate(() => {
    delete (window as unknown as { benchChosenAt?: number }).benchChosenAt;
    document.addEventListener(
      'change',
      () => {
        (window as unknown as { benchChosenAt?: number }).benchChosenAt = performance.now();
      },
      { capture: true, once: true },
    );
  });
  await (input as ElementHandle<HTMLInputElement>).uploadFile(file);
  const ms = await page.evaluate(mappingShown, rows.toLocaleString('en-US'));
  await press(page, 'Cancel');
  await sleep(300);
  return ms;
}

const folder = mkdtempSync(path.join(tmpdir(), 'velmora-fleet-bench-'));
const service = await startStandInService();
await service.control('POST', '/control/seed', { fixture: 'demo' });
const host = await startHost();
try {
  const files = new Map<number, string>();
  for (const count of SIZES) {
    const file = path.join(folder, `vehicles-${String(count)}.xlsx`);
    writeFileSync(file, await workbook(count));
    files.set(count, file);
  }
  const page = await signInOnMainWindow(host.browser, 'amina', 'fleet');
  await waitFor(
    () =>
      page.evaluate(() =>
        [...document.querySelectorAll('[role="tab"]')].some((tab) =>
          tab.textContent?.startsWith('Vehicles'),
        ),
      ),
    'the fleet tabs',
  );
  await page.evaluate(() => {
    const tab = [...document.querySelectorAll<HTMLElement>('[role="tab"]')].find((element) =>
      element.textContent?.startsWith('Vehicles'),
    );
    tab?.click();
  });
  const times = new Map<number, number[]>();
  for (const count of SIZES) {
    const file = files.get(count) ?? '';
    // One unmeasured import first: the reader's chunk loads on the first file.
    await importOnce(page, file, count);
    const runs: number[] = [];
    for (let run = 0; run < RUNS; run += 1) runs.push(await importOnce(page, file, count));
    times.set(count, runs);
  }
  const [small, large] = SIZES.map((count) => median(times.get(count) ?? []));
  console.log(
    `\nfleet import in the real window: file chosen → column mapping painted (ms), median of ${String(RUNS)}`,
  );
  row('measure', '100 rows', '10,000 rows', 'ratio', '');
  row(
    'read, records, mapping',
    (small ?? 0).toFixed(0),
    (large ?? 0).toFixed(0),
    ((large ?? 0) / (small ?? 1)).toFixed(1),
    '',
  );
  row('10,000 rows, slowest run', '', Math.max(...(times.get(10_000) ?? [])).toFixed(0), '', '');
} finally {
  await host.stop();
  await service.stop();
  rmSync(folder, { recursive: true, force: true });
}
