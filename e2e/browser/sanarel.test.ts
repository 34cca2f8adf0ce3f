// The equipment service in Debian's Chromium against the stand-in service and its demo data
// (Acme Logistics, with Tanzania's geography, a dozen facilities and their installations): a
// facility is added through the country → zone → region → district choice and found on the map,
// whose tiles come from the stand-in only; an installation is registered through the wizard with
// a report document that can then be downloaded.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { signIn, useStandInSuite, type ShellPage, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });
const TILES = 'http://localhost:8080/api/v1/tiles/{z}/{x}/{y}.png';

const withLocalTiles = (page: Page) =>
  page.addInitScript((tiles) => {
    Object.assign(window, { __VELMORA_CONFIG__: { mapTileUrl: tiles } });
  }, TILES);

async function openSanarel(): Promise<ShellPage> {
  const shell = await suite.openPage('/', withLocalTiles);
  await signIn(shell.page, 'amina');
  await openApp(shell.page, 'Sanarel');
  await shell.page.getByRole('tab', { name: 'Facilities', exact: true }).waitFor();
  return shell;
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true }).click();

/** Chooses an option of the dropdown named `label`, typing first when it is searchable. */
async function choose(page: Page, label: string, option: string | RegExp, typed?: string) {
  const box = page.getByRole('combobox', { name: label, exact: true });
  await box.click();
  // A searchable dropdown turns into a text box of the same name once open.
  if (typed !== undefined) await box.fill(typed);
  await page.getByRole('option', { name: option }).first().click();
}

describe('equipment service', () => {
  it('adds a facility through the geography and shows it on a map of local tiles', async () => {
    const { page } = await openSanarel();
    const requested: string[] = [];
    page.on('request', (request) => requested.push(request.url()));
    await tab(page, 'Facilities');
    await page.getByRole('button', { name: 'Add Facility' }).click();
    const dialog = page.getByRole('dialog', { name: 'Add Facility' });
    await dialog.getByLabel('Name', { exact: true }).fill('Kigamboni Ferry Clinic');
    await choose(page, 'Country', 'Tanzania');
    await choose(page, 'Zone', 'Eastern');
    await choose(page, 'Region', 'Dar es Salaam');
    await choose(page, 'District', 'Kigamboni');
    await dialog.getByLabel('Latitude').fill('-6.8523');
    await dialog.getByLabel('Longitude').fill('39.3067');
    await dialog.getByRole('button', { name: 'Add Facility', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    const row = page.getByRole('row').filter({ hasText: 'Kigamboni Ferry Clinic' });
    await row.getByText('Dar es Salaam').waitFor();

    await tab(page, 'Map');
    await page.getByText(/^13 facilities · \d+ installations$/).waitFor();
    // The finder reaches one facility among overlapping pins, and the map centres on its pin.
    await page.getByRole('combobox', { name: 'Find a facility on the map' }).click();
    await page.waitForFunction(() => document.activeElement?.tagName === 'INPUT');
    await page.keyboard.type('Kigamboni');
    await page.getByRole('option', { name: /Kigamboni Ferry Clinic/ }).click();
    const panel = page.getByRole('complementary', { name: 'Facility details' });
    await panel.getByRole('heading', { name: 'Kigamboni Ferry Clinic' }).waitFor();
    await panel.getByText('No machines installed').waitFor();
    await panel.getByText('Kigamboni', { exact: true }).waitFor();
    // The pin is drawn with its tip on the centre of the map: pointing at it shows its tooltip,
    // and a click on it opens the same panel.
    await page.waitForTimeout(600);
    const box = await page.locator('.leaflet-container').boundingBox();
    assert.ok(box, 'no map on screen');
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 - 20);
    const tooltip = page.locator('.leaflet-tooltip').filter({ hasText: 'Kigamboni Ferry Clinic' });
    await tooltip.getByText('0 installations').waitFor();
    await panel.getByRole('button', { name: 'Close panel' }).click();
    await panel.waitFor({ state: 'detached' });
    await page.waitForTimeout(300);
    const wide = await page.locator('.leaflet-container').boundingBox();
    assert.ok(wide, 'no map on screen');
    await page.mouse.click(wide.x + wide.width / 2, wide.y + wide.height / 2 - 20);
    await panel.getByRole('heading', { name: 'Kigamboni Ferry Clinic' }).waitFor();

    const tiles = requested.filter((url) => url.includes('/tiles/'));
    assert.ok(tiles.length > 0, 'the map asked for no tiles');
    assert.deepEqual(
      tiles.filter((url) => !url.startsWith('http://localhost:8080/api/v1/tiles/')),
      [],
    );
    const outside = requested.filter((url) => !/^(http:\/\/localhost[:/]|data:|blob:)/.test(url));
    assert.deepEqual(outside, [], 'the page reached beyond the machine');
  });

  it('registers an installation with a document that can be downloaded', async () => {
    const { page } = await openSanarel();
    await tab(page, 'Installations');
    await page.getByRole('button', { name: 'New Installation' }).click();
    await page.getByRole('heading', { name: 'New Installation' }).waitFor();

    await choose(page, 'Customer', /Ministry of Health/, 'Ministry');
    // Installed machines are not offered, however far down the catalogue they are.
    const machine = page.getByRole('combobox', { name: 'Machine', exact: true });
    await machine.click();
    await machine.fill('Digital X-Ray');
    await page.getByText('No results found').waitFor();
    await page.keyboard.press('Escape');
    await choose(page, 'Machine', /Autoclave Steriliser/, 'Autoclave');
    await choose(page, 'Facility', /Mbezi Beach Clinic/, 'Mbezi');
    await page.getByText('Coordinates set').waitFor();
    await page.getByLabel('Department').fill('Theatre');
    const report = Buffer.from('%PDF-1.4\n% installation report\n');
    await page
      .getByLabel('Report document')
      .setInputFiles({ name: 'report.pdf', mimeType: 'application/pdf', buffer: report });
    await page.getByText('report.pdf').waitFor();
    await page.getByRole('textbox', { name: 'Installation report' }).click();
    await page.keyboard.type('Installed and tested.');
    await page.getByRole('button', { name: 'Create Installation' }).click();

    await page.getByRole('status').getByText('Mbezi Beach Clinic created').waitFor();
    const row = page.getByRole('row').filter({ hasText: 'Autoclave Steriliser' });
    await row.getByText('Theatre').waitFor();
    // The address opens in a new window; its request shows where it points.
    const asked = page
      .context()
      .waitForEvent('request', (request) => request.url().includes('/downloads/'));
    await row.getByRole('button', { name: 'Download' }).click();
    const url = (await asked).url();
    assert.match(url, /^http:\/\/localhost:\d+\/api\/v1\/media\/downloads\//);
    const fetched = await fetch(url);
    assert.equal(fetched.status, 200);
    assert.deepEqual(Buffer.from(await fetched.arrayBuffer()), report);

    await row.getByRole('button', { name: 'View' }).click();
    const details = page.getByRole('dialog', { name: 'Installation' });
    await details.getByText('Installed and tested.').waitFor();
    await details.getByText('report.pdf').waitFor();
  });
});
