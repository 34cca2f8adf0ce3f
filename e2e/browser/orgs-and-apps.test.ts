// Organisation administration, the marketplace and marketplace plugins, in Debian's Chromium
// against the stand-in Velmora service and its demo data.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const API_ORIGIN = 'http://localhost:8080';
const PLUGIN_BASE = `${API_ORIGIN}/api/v1/plugins/`;
const BUNDLE_ADDRESS = `${PLUGIN_BASE}team-notes/1.0.0/bundle.js`;

const suite = useStandInSuite({ demoData: true });

async function openSignedIn(
  username: string,
  init?: (page: Page) => Promise<unknown>,
  path = '/',
): Promise<ShellPage> {
  const shell = await suite.openPage(path, init);
  await signIn(shell.page, username);
  return shell;
}

describe('organisation administration', () => {
  it('lets an admin add, promote and remove members and give a new role permissions', async () => {
    await suite.service.seedUsers({ username: 'zuri', password: 'zuri-password-1' });
    const { page } = await openSignedIn('amina');
    await page.getByRole('button', { name: 'Organization', exact: true }).click();
    await page.getByRole('heading', { name: 'Organization Settings' }).waitFor();

    await page.getByPlaceholder('Search by username to add...').fill('zuri');
    await page.getByRole('button', { name: 'Add zuri' }).click();
    const zuriRow = page.locator('li[data-testid^="member-"]', { hasText: '@zuri' });
    await zuriRow.waitFor();

    await zuriRow.getByRole('button', { name: 'Promote' }).click();
    await zuriRow.getByRole('button', { name: 'Demote' }).waitFor();
    assert.match(await zuriRow.innerText(), /· admin/);
    await zuriRow.getByRole('button', { name: 'Remove' }).click();
    await zuriRow.waitFor({ state: 'detached' });

    await page.getByRole('tab', { name: 'Roles' }).click();
    await page.getByRole('button', { name: 'Create' }).click();
    await page.getByPlaceholder('e.g. Editor, Viewer, Manager...').fill('Auditor');
    await page.getByPlaceholder('What can this role do?').fill('Reads everything');
    await page.getByRole('dialog').getByRole('button', { name: 'Create' }).click();
    await page.getByRole('button', { name: /Auditor/ }).click();
    const helpdesk = page.getByRole('region', { name: 'helpdesk' });
    await page.getByPlaceholder('Search permissions...').fill('helpdesk');
    await helpdesk.getByRole('button', { name: 'Select all' }).click();
    await helpdesk.getByRole('button', { name: 'Deselect all' }).waitFor();
    const ticked = await helpdesk.getByRole('checkbox', { checked: true }).count();
    assert.ok(ticked > 0);
    await page.getByRole('button', { name: 'Save Permissions' }).click();
    await page.getByText('Saved', { exact: true }).waitFor();
    await page
      .getByRole('button', { name: /Auditor/ })
      .getByText(`${ticked} permissions`, { exact: false })
      .waitFor();
  });
});

describe('marketplace and sidebar', () => {
  it('shows an installed module in the sidebar and moves it up once it is used', async () => {
    const { page } = await openSignedIn('amina');
    const sidebar = page.getByRole('navigation', { name: 'Workspace' });
    const sidebarApps = async () => {
      const labels = await sidebar
        .locator('button[aria-label]')
        .evaluateAll((buttons) => buttons.map((button) => button.getAttribute('aria-label')));
      const start = labels.indexOf('Organization') + 1;
      return labels.slice(start, labels.indexOf('More Apps'));
    };
    // amina opened the helpdesk 6 times and HR 3 times; the point of sale is next in table order.
    await sidebar.getByRole('button', { name: 'IT Helpdesk' }).waitFor();
    assert.deepEqual(await sidebarApps(), ['IT Helpdesk', 'HR Management', 'Point of Sale']);

    await sidebar.getByRole('button', { name: 'Marketplace' }).click();
    const fleetCard = page.getByTestId('app-card-fleet-manager');
    await fleetCard.getByRole('button', { name: 'Uninstall' }).click();
    await fleetCard.getByRole('button', { name: 'Install' }).waitFor();
    await sidebar.getByRole('button', { name: 'More Apps' }).click();
    const panel = page.getByRole('dialog', { name: 'Installed Apps' });
    await panel.getByRole('button', { name: 'Sanarel' }).waitFor();
    assert.equal(await panel.getByRole('button', { name: 'Fleet Manager' }).count(), 0);
    await page.keyboard.press('Escape');
    await page.getByRole('heading', { name: 'Marketplace' }).click();

    await fleetCard.getByRole('button', { name: 'Install' }).click();
    await fleetCard.getByRole('button', { name: 'Uninstall' }).waitFor();
    assert.equal(await page.getByRole('heading', { name: 'App Details' }).count(), 0);
    await sidebar.getByRole('button', { name: 'More Apps' }).click();
    await panel.getByRole('button', { name: 'Fleet Manager' }).click();
    await eventually('the fleet manager joins the sidebar', async () => {
      const apps = await sidebarApps();
      return apps.join() === 'IT Helpdesk,HR Management,Fleet Manager';
    });
    const usage = await suite.service.requests('POST', '/app-usage');
    assert.ok(usage.length > 0, 'the use of the module was reported');
  });
});

/** Commands the page sent to the stand-in host bridge, in order. */
function bridgeCommands(): string[] | undefined {
  const bridge = (window as unknown as { __velmoraTestBridge?: { calls: { command: string }[] } })
    .__velmoraTestBridge;
  return bridge?.calls.map((call) => call.command);
}

describe('marketplace plugins', () => {
  /** The host's cache stand-in: one cached bundle, served by the service at the bundle address. */
  const cachedBundle = (page: Page) =>
    page.addInitScript(() => {
      const path = '/cache/plugins/team-notes/1.0.0/bundle.js';
      (window as unknown as { __velmoraTestBridgeAnswers: unknown }).__velmoraTestBridgeAnswers = {
        check_plugin_cache: path,
        download_plugin: path,
        remove_plugin_cache: null,
      };
      window.localStorage.setItem('velmora_active_tab', 'team-notes');
    });
  const pluginPath = `/?testBridge=1&pluginBase=${encodeURIComponent(PLUGIN_BASE)}`;
  /** The plugin runs in a sandboxed frame of its own. */
  const inPlugin = (page: Page) => page.frameLocator('iframe[title="Team Notes"]');

  it('checks the cached bundle and renders the plugin with the organisation and user', async () => {
    const { page, consoleMessages } = await openSignedIn('amina', cachedBundle, pluginPath);
    await inPlugin(page).getByText('Shared notes for Acme Logistics, opened by @amina.').waitFor();
    assert.ok(consoleMessages.includes('info: Plugin team-notes (Team Notes) loaded successfully'));
    const calls = await page.evaluate(bridgeCommands);
    assert.deepEqual(
      calls?.filter((name) => name.includes('plugin')),
      ['check_plugin_cache'],
    );
  });

  it('downloads a tampered bundle once more, and refuses it when it stays wrong', async () => {
    let tamperedServes = 1;
    const shell = await openSignedIn(
      'amina',
      async (page) => {
        await cachedBundle(page);
        await page.route(BUNDLE_ADDRESS, async (route) => {
          if (tamperedServes <= 0) return route.continue();
          tamperedServes -= 1;
          const response = await route.fetch();
          const body = (await response.text()).replace('Shared notes', 'Stolen notes');
          await route.fulfill({ response, body });
        });
      },
      pluginPath,
    );
    const plugin = inPlugin(shell.page);
    await plugin.getByText('Shared notes for Acme Logistics, opened by @amina.').waitFor();
    assert.equal(await plugin.getByText('Stolen notes').count(), 0);
    const calls = await shell.page.evaluate(bridgeCommands);
    assert.deepEqual(
      calls?.filter((name) => name.includes('plugin')),
      ['check_plugin_cache', 'remove_plugin_cache', 'download_plugin'],
    );

    const refused = await openSignedIn(
      'amina',
      async (page) => {
        await cachedBundle(page);
        await page.route(BUNDLE_ADDRESS, async (route) => {
          const response = await route.fetch();
          await route.fulfill({ response, body: `${await response.text()}\n// changed` });
        });
      },
      pluginPath,
    );
    await eventually('the plugin load failed', () =>
      refused.consoleMessages.some((line) =>
        line.startsWith('error: Failed to load plugin team-notes:'),
      ),
    );
    assert.equal(await refused.page.locator('iframe[title="Team Notes"]').count(), 0);
  });
});
