// Location sharing and the Search tab in Debian's Chromium against the stand-in Velmora service
// and its demo data (amina of Acme, her chat with Baraka, her mail and address book): sharing a
// position found by the host, by the web view, or after a failure and "Retry", and opening it in
// the map view; finding a mail and a contact and opening each in its own screen; a slow answer
// overtaken by a newer search; and a mail whose words hold markup that must never run. Maps come
// from a small local page standing in for the map service, so nothing leaves the machine.
import assert from 'node:assert/strict';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import {
  eventually,
  signIn,
  useStandInSuite,
  type ShellPage,
  type ShellWindow,
} from './support.js';

const suite = useStandInSuite({ demoData: true });

let mapServer: Server;
let mapHost = '';
const mapPaths: string[] = [];

before(async () => {
  mapServer = createServer((request, response) => {
    mapPaths.push(request.url ?? '');
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end('<!doctype html><title>Map</title><body>Map stand-in</body>');
  });
  await new Promise<void>((resolve) => mapServer.listen(0, '127.0.0.1', resolve));
  // The browser resolves no host name but localhost.
  mapHost = `http://localhost:${String((mapServer.address() as AddressInfo).port)}`;
});
after(async () => {
  mapServer.closeAllConnections();
  await new Promise((resolve) => mapServer.close(resolve));
});

const HOST_FIX = { lat: -6.792354, lng: 39.208328, accuracy: '~5km (IP-based)' };

/** The page's configuration and the host's `get_location`: a fix, or a failure with this text. */
function configure(location: typeof HOST_FIX | { fails: string }) {
  return (page: Page) =>
    page.addInitScript(
      ([host, answer]) => {
        const getLocation =
          'fails' in answer
            ? () => {
                throw new Error(answer.fails);
              }
            : answer;
        Object.assign(window, {
          __VELMORA_CONFIG__: { mapHost: host },
          __velmoraTestBridgeAnswers: { get_location: getLocation },
        });
      },
      [mapHost, location] as const,
    );
}

const bridgeCalls = (page: Page, command: string) =>
  page.evaluate(
    (name) =>
      ((window as unknown as ShellWindow).__velmoraTestBridge?.calls ?? []).filter(
        (call) => call.command === name,
      ),
    command,
  );

async function openChatWithBaraka(init: (page: Page) => Promise<unknown>): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1', init);
  await signIn(shell.page, 'amina');
  await shell.page.getByRole('heading', { name: 'Chats', exact: true }).waitFor();
  await shell.page.getByTestId('conversation-row').filter({ hasText: 'Baraka Mwita' }).click();
  await shell.page.getByRole('heading', { name: 'Baraka Mwita', level: 2, exact: true }).waitFor();
  return shell;
}

async function openShareDialog(page: Page) {
  await page.getByRole('button', { name: 'Attach' }).click();
  await page.getByRole('menuitem', { name: /Location/ }).click();
  return page.getByRole('dialog', { name: 'Share Location' });
}

async function savedLocationStatuses(): Promise<number[]> {
  return (await suite.service.requests('POST', '/locations')).map((call) => call.status);
}

describe('sharing a location', () => {
  it('sends the host position with its label, and the card opens the map view', async () => {
    const shell = await openChatWithBaraka(configure(HOST_FIX));
    const { page } = shell;
    const dialog = await openShareDialog(page);
    await dialog.getByText('-6.792354, 39.208328').waitFor();
    await dialog.getByText('~5km (IP-based)').waitFor();
    const preview = await dialog.locator('iframe').getAttribute('src');
    assert.equal(preview, `${mapHost}/maps?q=-6.792354,39.208328&z=15&output=embed`);

    await dialog.getByLabel('Location label').fill('Dar port gate');
    await dialog.getByRole('button', { name: 'Share Location' }).click();
    await dialog.waitFor({ state: 'detached' });
    await eventually('the position was saved', async () =>
      (await savedLocationStatuses()).includes(201),
    );

    const card = page.getByRole('button', { name: /Dar port gate/ }).last();
    await card.waitFor();
    await page.getByText('-6.792354, 39.208328').last().waitFor();
    await card.click();
    const view = page.getByRole('dialog', { name: 'Dar port gate' });
    await view.waitFor();
    await view.getByRole('link', { name: 'Google Maps' }).click();
    await eventually('the opener got the map address', async () =>
      (await bridgeCalls(page, 'plugin:opener|open_url')).some(
        (call) => (call.args as { url?: string }).url === `${mapHost}/?q=-6.792354,39.208328`,
      ),
    );

    await view.getByRole('button', { name: 'Track My Location' }).click();
    await view.getByRole('button', { name: 'Tracking Live' }).waitFor();
    await view.getByText(/0m away/).waitFor();
    await page.keyboard.press('Escape');
    await view.waitFor({ state: 'detached' });
    const calls = (await bridgeCalls(page, 'get_location')).length;
    await page.waitForTimeout(11_000);
    assert.equal((await bridgeCalls(page, 'get_location')).length, calls, 'tracking stopped');
    assert.ok(mapPaths.some((entry) => entry.startsWith('/maps?q=-6.792354,39.208328&z=15')));
    assert.deepEqual(
      shell.blockedRequests.filter((address) => address.includes('maps')),
      [],
      'no map request left the machine',
    );
    assert.deepEqual(shell.pageErrors, []);
  });

  it('falls back to the web view position when the host cannot locate', async () => {
    const shell = await openChatWithBaraka(async (page) => {
      await page.context().grantPermissions(['geolocation']);
      await page.context().setGeolocation({ latitude: -3.3869, longitude: 36.683, accuracy: 20 });
      await configure({ fails: 'IP lookup failed: offline' })(page);
    });
    const { page } = shell;
    const dialog = await openShareDialog(page);
    await dialog.getByText('-3.386900, 36.683000').waitFor();
    await dialog.getByText('GPS (~20m)').waitFor();
    await dialog.getByRole('button', { name: 'Share Location' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page
      .getByRole('button', { name: /My Location/ })
      .last()
      .waitFor();
    assert.deepEqual(shell.pageErrors, []);
  });

  it('shows the host error and "Retry" when both fail, and a saved location is not saved again', async () => {
    const shell = await openChatWithBaraka(configure({ fails: 'IP lookup failed: offline' }));
    const { page } = shell;
    const dialog = await openShareDialog(page);
    await dialog.getByText('IP lookup failed: offline').waitFor();
    assert.equal(await dialog.getByRole('button', { name: 'Share Location' }).isDisabled(), true);

    await page.evaluate((fix) => {
      (window as unknown as ShellWindow).__velmoraTestBridge?.respond('get_location', fix);
    }, HOST_FIX);
    await dialog.getByRole('button', { name: 'Retry' }).click();
    await dialog.getByText('-6.792354, 39.208328').waitFor();
    await dialog.getByLabel('Location label').fill('Warehouse 4');
    await dialog.getByRole('button', { name: 'Share Location' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page
      .getByRole('button', { name: /Warehouse 4/ })
      .last()
      .waitFor();
    await eventually(
      'the position was saved once',
      async () => (await savedLocationStatuses()).length === 1,
    );

    const again = await openShareDialog(page);
    await again.getByRole('tab', { name: /^Saved \(\d+\)$/ }).click();
    await again
      .getByRole('listitem')
      .filter({ hasText: 'Warehouse 4' })
      .getByRole('button', { name: 'Send this location' })
      .click();
    await again.waitFor({ state: 'detached' });
    await eventually(
      'the saved location went out again',
      async () => (await page.getByRole('button', { name: /Warehouse 4/ }).count()) >= 2,
    );
    assert.deepEqual(await savedLocationStatuses(), [201], 'sent from Saved, not saved again');
    assert.deepEqual(shell.pageErrors, []);
  });
});

async function openSearch(): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1', configure(HOST_FIX));
  await signIn(shell.page, 'amina');
  await shell.page.getByRole('heading', { name: 'Chats', exact: true }).waitFor();
  await shell.page.keyboard.press('Control+k');
  await shell.page.getByRole('heading', { name: 'Search', exact: true }).waitFor();
  return shell;
}

async function search(page: Page, text: string): Promise<void> {
  const field = page.getByPlaceholder('Search emails, contracts, tasks, and more... (press Enter)');
  await field.fill(text);
  await field.press('Enter');
}

describe('searching', () => {
  it('finds a mail and a contact and opens each in its own screen', async () => {
    const shell = await openSearch();
    const { page } = shell;
    const field = page.getByPlaceholder(
      'Search emails, contracts, tasks, and more... (press Enter)',
    );
    assert.equal(await field.evaluate((element) => element === document.activeElement), true);

    await search(page, 'MSKU');
    const emails = page.getByRole('region', { name: 'Emails' });
    await emails.getByRole('button', { name: /Container MSKU 448120 cleared at Dar port/ }).click();
    await page
      .getByRole('heading', { name: 'Container MSKU 448120 cleared at Dar port' })
      .waitFor();

    await page.keyboard.press('Control+k');
    await search(page, 'Grace Mollel');
    await page.getByRole('region', { name: 'Contacts' }).getByText('Grace Mollel').first().click();
    await page.getByRole('heading', { name: 'Grace Mollel', level: 2 }).waitFor();

    const queries = await suite.service.requests('GET', '/search/query');
    const sent = new URL(queries.at(-1)?.url ?? '', 'http://x').searchParams;
    assert.equal(sent.get('q'), 'Grace Mollel');
    assert.equal(sent.get('vector_query'), 'Grace Mollel');
    assert.equal(sent.get('per_page'), '50');
    assert.ok(sent.get('org_id'));
    assert.deepEqual(shell.pageErrors, []);
  });

  it('keeps the newest answer when an older one comes back late', async () => {
    const shell = await openSearch();
    const { page } = shell;
    await page.route('**/search/query?*', async (route) => {
      const q = new URL(route.request().url()).searchParams.get('q');
      if (q === 'MSKU') await new Promise((resolve) => setTimeout(resolve, 1500));
      await route.continue();
    });
    await search(page, 'MSKU');
    await search(page, 'Grace');
    await page
      .getByRole('region', { name: 'Contacts' })
      .getByText('Grace Mollel')
      .first()
      .waitFor();
    // Well after the slow answer to the first search came back.
    await page.waitForTimeout(2500);
    assert.equal(await page.getByText('Container MSKU 448120 cleared at Dar port').count(), 0);
    await page
      .getByRole('region', { name: 'Contacts' })
      .getByText('Grace Mollel')
      .first()
      .waitFor();
  });

  it('shows markup in a found mail as text and runs none of it', async () => {
    await suite.service.control('POST', '/control/mail/deliver', {
      from: { email: 'mallory@example.com', name: 'Mallory <b>bold</b>' },
      subject: 'Quartzite <img src=x onerror="window.__searchProbe=1"> invoice',
      text: 'Please pay the quartzite bill <script>window.__searchProbe=2</script> today',
    });
    const shell = await openSearch();
    const { page } = shell;
    await search(page, 'quartzite');
    const emails = page.getByRole('region', { name: 'Emails' });
    await emails
      .getByText('Quartzite <img src=x onerror="window.__searchProbe=1"> invoice')
      .first()
      .waitFor();
    await emails.locator('mark').first().waitFor();
    assert.equal(await emails.locator('img, script').count(), 0);
    assert.equal(
      await page.evaluate(() => 'searchProbe' in window || '__searchProbe' in window),
      false,
    );
    assert.deepEqual(shell.pageErrors, []);
  });
});
