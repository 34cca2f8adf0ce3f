// Fleet Manager in Debian's Chromium against the stand-in service and Acme's demo fleet: a
// workbook of three hundred vehicles is imported, its rejected rows corrected in place and sent
// again; the uninsured check started in one window updates the vehicle list of another live; an
// insurance list is exported as CSV through the host's file commands.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import {
  STANDIN_DIR,
  eventually,
  signIn,
  useStandInSuite,
  type ShellPage,
  type ShellWindow,
  openApp,
} from './support.js';

const suite = useStandInSuite({ demoData: true });

interface Workbook {
  addWorksheet(name: string): { addRow(values: unknown[]): unknown };
  xlsx: { writeBuffer(): Promise<ArrayBuffer> };
}
// The workbook writer the stand-in service reads uploads with.
const ExcelJS = createRequire(path.join(STANDIN_DIR, 'package.json'))('exceljs') as {
  Workbook: new () => Workbook;
};

/** 300 vehicles; #11 has a year out of range, #21 no make, #31 repeats #30's registration. */
async function fleetWorkbook(): Promise<Buffer> {
  const book = new ExcelJS.Workbook();
  const sheet = book.addWorksheet('Vehicles');
  sheet.addRow(['Reg No', 'Vehicle Make', 'Model', 'Year', 'KM Driven', '', 'Fuel']);
  for (let index = 0; index < 300; index += 1) {
    const registration = `T ${String(index === 30 ? 529 : 500 + index)} EEE`;
    sheet.addRow([
      registration,
      index === 20 ? '' : 'Isuzu',
      'NPR',
      index === 10 ? 1975 : 2010 + (index % 12),
      1000 + index,
      'depot note',
      index % 3 === 0 ? 'Petrol' : 'diesel',
    ]);
  }
  return Buffer.from(await book.xlsx.writeBuffer());
}

const withHostFiles = (page: Page) =>
  page.addInitScript(() => {
    Object.assign(window, {
      __velmoraTestBridgeAnswers: {
        save_text_to_downloads: (args: { filename: string }) =>
          `/Users/amina/Downloads/${args.filename}`,
        open_file: null,
      },
    });
  });

async function openFleet(username: string): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1', withHostFiles);
  const { page } = shell;
  await signIn(page, username);
  await openApp(page, 'Fleet Manager');
  await page.getByRole('heading', { name: 'Fleet Manager', exact: true }).waitFor();
  return shell;
}

const openTab = (page: Page, name: string) =>
  page.getByRole('tab', { name: new RegExp(`^${name}`) }).click();

/** The tile of a vehicle, found by searching the list for it. */
async function tile(page: Page, registration: string) {
  await page.getByRole('textbox', { name: 'Search registration, make, model' }).fill(registration);
  return page.getByRole('list', { name: 'Vehicles' }).getByRole('listitem', { name: registration });
}

describe('fleet manager', () => {
  it('imports a workbook and sends the corrected rows again', async () => {
    const { page, pageErrors } = await openFleet('amina');
    await openTab(page, 'Vehicles');
    await page.getByRole('button', { name: 'Import Vehicles' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import Vehicles' });
    await dialog.getByLabel('Vehicle spreadsheet').setInputFiles({
      name: 'fleet.xlsx',
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      buffer: await fleetWorkbook(),
    });
    await dialog.getByText('300 rows detected — map columns to vehicle fields').waitFor();
    const fieldOf = (header: string) =>
      dialog.getByRole('combobox', { name: `Field for ${header}` }).inputValue();
    assert.deepEqual(
      await Promise.all(
        ['Reg No', 'Vehicle Make', 'Model', 'Year', 'KM Driven', 'Column 6', 'Fuel'].map(fieldOf),
      ),
      ['registration_number', 'make', 'model', 'year', 'odometer_km', '', 'fuel_type'],
    );
    await dialog.getByRole('button', { name: 'Import 300 Vehicles' }).click();
    await dialog.getByText('297 imported, 3 need attention').waitFor();

    const year = dialog.getByRole('textbox', { name: 'Year of row 11' });
    assert.equal(await year.getAttribute('aria-invalid'), 'true');
    await dialog.getByText('Must be a year between 1990 and 2099').waitFor();
    await year.fill('2015');
    await dialog.getByRole('textbox', { name: 'Make of row 21' }).fill('Isuzu');
    await dialog.getByText('Duplicate of row 30 in this file').waitFor();
    await dialog.getByRole('textbox', { name: 'Reg No. of row 31' }).fill('T 999 EEE');
    await dialog.getByRole('button', { name: 'Submit 3 Fixed Rows' }).click();
    await dialog.getByText('300 vehicles imported successfully').waitFor();
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });

    await page.getByRole('tab', { name: /^Vehicles\s*315$/ }).waitFor();
    const fixed = await tile(page, 'T 999 EEE');
    await fixed.getByText('2016 · Petrol · 1,030 km').waitFor();
    const corrected = await tile(page, 'T 510 EEE');
    await corrected.getByText(/^2015 · Diesel/).waitFor();
    assert.deepEqual(pageErrors, []);
  });

  it('takes a 50,000-row workbook as an uploaded file', async () => {
    const book = new ExcelJS.Workbook();
    const sheet = book.addWorksheet('Vehicles');
    sheet.addRow(['Plate', 'Brand', 'Model', '', 'Notes']);
    for (let index = 0; index < 50_000; index += 1) {
      // Every thousandth row repeats the one before it.
      const number = index % 1000 === 999 ? index - 1 : index;
      sheet.addRow([`T ${String(number)} BIG`, 'Isuzu', 'NPR', 'x', '=1+1']);
    }
    const { page, pageErrors } = await openFleet('amina');
    await openTab(page, 'Vehicles');
    await page.getByRole('button', { name: 'Import Vehicles' }).click();
    const dialog = page.getByRole('dialog', { name: 'Import Vehicles' });
    await dialog.getByLabel('Vehicle spreadsheet').setInputFiles({
      name: 'big.xlsx',
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      buffer: Buffer.from(await book.xlsx.writeBuffer()),
    });
    await dialog
      .getByText('50,000 rows detected — map columns to vehicle fields')
      .waitFor({ timeout: 30_000 });
    await dialog.getByText('Large file — will be uploaded to server for processing.').waitFor();
    await dialog.getByRole('button', { name: 'Import 50,000 Vehicles' }).click();
    await dialog.getByText('49,950 imported, 50 need attention').waitFor({ timeout: 60_000 });
    await dialog.getByText('Duplicate of row 999 in this file').waitFor();
    const uploads = await suite.service.requests('POST', '/vehicles/bulk/upload');
    const jsonCalls = await suite.service.requests('POST', '/vehicles/bulk');
    assert.deepEqual(
      [uploads.length, jsonCalls.filter((call) => call.url.endsWith('/vehicles/bulk')).length],
      [1, 0],
    );
    assert.deepEqual(pageErrors, []);
  });

  it('shows the uninsured check of another window live in the vehicle list', async () => {
    const watcher = await openFleet('amina');
    await openTab(watcher.page, 'Vehicles');
    const watched = await tile(watcher.page, 'T 113 DKA');
    await watched.getByText('unknown').waitFor();

    const manager = await openFleet('baraka');
    await openTab(manager.page, 'Vehicles');
    await manager.page.getByRole('button', { name: 'Check Uninsured' }).click();
    const panel = manager.page.getByRole('region', { name: 'Insurance check' });
    await panel.getByText('Checking insurance policies...').waitFor();
    await manager.page.getByRole('button', { name: 'Syncing...' }).waitFor();

    // amina's window started nothing and reloads nothing: the pushed update changes the tile.
    await watched.getByText('unknown').waitFor({ state: 'detached' });
    assert.equal(await watched.getByText('active', { exact: true }).count(), 2);
    await panel.getByText('Insurance check complete').waitFor({ timeout: 15_000 });
    for (const text of ['6/6 checked', '2 found', '1 linked', '4 not found']) {
      await panel.getByText(text).waitFor();
    }
    await panel.waitFor({ state: 'detached', timeout: 10_000 });
    assert.deepEqual([...watcher.pageErrors, ...manager.pageErrors], []);
  });

  it('exports an insurance list as CSV through the host', async () => {
    const { page, pageErrors } = await openFleet('amina');
    await page.getByText(/^Live — updated/).waitFor();
    await page
      .getByRole('region', { name: 'Insurance Status' })
      .getByRole('button', { name: /^Active/ })
      .click();
    const list = page.getByRole('region', { name: 'Active Insurance' });
    await list.getByText('7 vehicles').waitFor();
    await list
      .getByRole('textbox', { name: 'Search registration, make, model, insurer' })
      .fill('jubilee');
    await list.getByText('2 vehicles').waitFor();
    await list.getByRole('button', { name: 'Export CSV' }).click();

    const calls = (command: string) =>
      page.evaluate(
        (name) =>
          ((window as unknown as ShellWindow).__velmoraTestBridge?.calls ?? [])
            .filter((call) => call.command === name)
            .map((call) => call.args as Record<string, string>),
        command,
      );
    await eventually(
      'the list was saved and opened',
      async () => (await calls('open_file')).length === 1,
    );
    const [save] = await calls('save_text_to_downloads');
    const day = new Date().toISOString().slice(0, 10);
    assert.equal(save?.filename, `fleet-insurance-active-${day}.csv`);
    const lines = (save?.content ?? '').split('\n');
    assert.match(
      lines[0] ?? '',
      /^\uFEFF"Registration","Make","Model","Year","Insurance Status","Insurer"/,
    );
    assert.deepEqual(
      lines.slice(1, -1).map((line) => line.split(',').slice(0, 6).join(',')),
      [
        '"T 101 DKA","Toyota","Land Cruiser","2019","active","Jubilee Insurance"',
        '"T 104 DKA","Toyota","Hilux","2020","active","Jubilee Insurance"',
      ],
    );
    assert.deepEqual(await calls('open_file'), [
      { path: `/Users/amina/Downloads/fleet-insurance-active-${day}.csv` },
    ]);
    assert.deepEqual(pageErrors, []);
  });
});
