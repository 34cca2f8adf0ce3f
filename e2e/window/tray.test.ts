// The tray through the desktop's StatusNotifierItem protocol: this test plays the panel (the
// watcher on the session bus) and drives the icon and its menu as a person would.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import dbus from 'dbus-next';
import { PanelWatcher, startPanel, type Panel } from './panel.ts';
import {
  invoke,
  mainPage,
  requestClose,
  startHost,
  waitFor,
  x11Windows,
  type HostRun,
} from './support.ts';

type Layout = [number, Record<string, dbus.Variant>, dbus.Variant<Layout>[]];
interface StatusItem {
  Activate(x: number, y: number): Promise<void>;
}
interface Properties {
  Get(iface: string, name: string): Promise<dbus.Variant>;
}
interface DBusMenu {
  GetLayout(parent: number, depth: number, names: string[]): Promise<[number, Layout]>;
  Event(id: number, event: string, data: dbus.Variant, time: number): Promise<void>;
}

describe('tray icon and menu', { skip: !process.env.DBUS_SESSION_BUS_ADDRESS }, () => {
  let panel: Panel;
  let bus: dbus.MessageBus;
  let watcher: PanelWatcher;
  let host: HostRun;

  before(async () => {
    panel = await startPanel();
    ({ bus, watcher } = panel);
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    panel?.stop();
  });

  const item = async () => {
    const service = await waitFor(() => watcher.items[0], 'the tray icon to register');
    const object = await bus.getProxyObject(service, '/StatusNotifierItem');
    return {
      service,
      icon: object.getInterface('org.kde.StatusNotifierItem') as unknown as StatusItem,
      properties: object.getInterface('org.freedesktop.DBus.Properties') as unknown as Properties,
    };
  };
  const mainViewable = () =>
    x11Windows().find((window) => window.title === 'Velmora')?.viewable ?? false;

  test('shows the tooltip, toggles the main window on click and quits from the menu', async () => {
    await mainPage(host.browser);
    const { service, icon, properties } = await item();

    const tooltip = (await properties.Get('org.kde.StatusNotifierItem', 'ToolTip')) as dbus.Variant<
      [string, unknown[], string, string]
    >;
    assert.equal(tooltip.value[2], 'Velmora — Enterprise Communication');

    assert.equal(mainViewable(), true);
    await icon.Activate(0, 0);
    await waitFor(() => !mainViewable(), 'a click to hide the main window');
    await icon.Activate(0, 0);
    await waitFor(() => mainViewable(), 'a second click to show it again');

    const { menu, layout } = await trayMenu(bus, service, properties);
    const entries = layout[2].map((child) => ({
      id: child.value[0],
      label: (child.value[1].label?.value as string | undefined)?.replace(/&/g, ''),
      separator: child.value[1].type?.value === 'separator',
    }));
    assert.deepEqual(
      entries.map((entry) => (entry.separator ? '-' : entry.label)),
      ['Show Velmora', 'Hide Window', '-', 'Quit Velmora'],
    );
    const click = (label: string) => {
      const entry = entries.find((candidate) => candidate.label === label);
      assert.ok(entry, label);
      return menu.Event(entry.id, 'clicked', new dbus.Variant('s', ''), 0);
    };

    await click('Hide Window');
    await waitFor(() => !mainViewable(), '"Hide Window"');
    await click('Show Velmora');
    await waitFor(() => mainViewable(), '"Show Velmora"');
    await click('Quit Velmora');
    assert.equal(await host.exited, 0);
  });
});

// The tray icon's menu and its layout, as a panel reads them.
async function trayMenu(bus: dbus.MessageBus, service: string, properties: Properties) {
  const menuPath = (await properties.Get(
    'org.kde.StatusNotifierItem',
    'Menu',
  )) as dbus.Variant<string>;
  const menu = (await bus.getProxyObject(service, menuPath.value)).getInterface(
    'com.canonical.dbusmenu',
  ) as unknown as DBusMenu;
  const [, layout] = await menu.GetLayout(0, -1, []);
  return { menu, layout };
}

// Chooses "Quit Velmora" from the tray menu of the host registered with watcher.
async function quitFromTray(bus: dbus.MessageBus, watcher: PanelWatcher): Promise<void> {
  const service = await waitFor(() => watcher.items.at(-1), 'the tray icon to register');
  const object = await bus.getProxyObject(service, '/StatusNotifierItem');
  const properties = object.getInterface(
    'org.freedesktop.DBus.Properties',
  ) as unknown as Properties;
  const { menu, layout } = await trayMenu(bus, service, properties);
  const quit = layout[2].find(
    (child) =>
      (child.value[1].label?.value as string | undefined)?.replace(/&/g, '') === 'Quit Velmora',
  );
  assert.ok(quit, 'Quit Velmora');
  await menu.Event(quit.value[0], 'clicked', new dbus.Variant('s', ''), 0);
}

// The exit status, or a failure when the process is still there after a generous wait.
async function exitStatus(host: HostRun): Promise<number | null> {
  const gone = await Promise.race([
    host.exited.then((code) => ({ code })),
    new Promise<undefined>((resolve) => setTimeout(resolve, 15_000)),
  ]);
  assert.ok(gone, 'the host was still running 15 s after "Quit Velmora"');
  return gone.code;
}

describe('quitting with work in flight', { skip: !process.env.DBUS_SESSION_BUS_ADDRESS }, () => {
  let panel: Panel;
  let bus: dbus.MessageBus;
  let watcher: PanelWatcher;
  // Accepts requests and never answers them.
  const silent = createServer(() => undefined);
  let silentBase = '';
  const requests: string[] = [];
  const hosts: HostRun[] = [];
  const start = async () => {
    watcher.items.length = 0;
    const run = await startHost();
    hosts.push(run);
    return run;
  };

  before(async () => {
    panel = await startPanel();
    ({ bus, watcher } = panel);
    silent.on('request', (request) => requests.push(request.url ?? ''));
    await new Promise<void>((resolve) => silent.listen(0, '127.0.0.1', resolve));
    const address = silent.address();
    silentBase = `http://127.0.0.1:${address && typeof address === 'object' ? address.port : 0}`;
    Object.assign(process.env, {
      VELMORA_GOOGLE_CLIENT_ID: 'client-1.apps.example',
      VELMORA_GOOGLE_CLIENT_SECRET: 'secret-1',
      VELMORA_GOOGLE_AUTH_URL: 'https://accounts.example/o/oauth2/auth',
    });
  });
  after(async () => {
    await Promise.all(hosts.map((run) => run.stop()));
    silent.closeAllConnections();
    silent.close();
    panel?.stop();
  });

  test('"Quit Velmora" ends the process with status 0 while a sign-in waits', async () => {
    const run = await start();
    const page = await mainPage(run.browser);
    // Never settles: the host ends first.
    invoke(page, 'google_oauth_flow').catch(() => undefined);
    await waitFor(
      () =>
        existsSync(run.openerLog) &&
        readFileSync(run.openerLog, 'utf8').includes('https://accounts.example/'),
      'the sign-in to wait for the browser',
    );
    await quitFromTray(bus, watcher);
    assert.equal(await exitStatus(run), 0);
  });

  test('"Quit Velmora" ends the process with status 0 while downloads stall', async () => {
    const run = await start();
    const page = await mainPage(run.browser);
    requests.length = 0;
    invoke(page, 'download_file', {
      attachmentId: 'att-1',
      fileName: 'big.bin',
      downloadUrl: `${silentBase}/attachment`,
      authToken: 't',
    }).catch(() => undefined);
    invoke(page, 'download_plugin', {
      slug: 'crm',
      version: '1.0.0',
      bundleUrl: `${silentBase}/bundle.js`,
    }).catch(() => undefined);
    await waitFor(() => requests.length === 2, 'both downloads to reach the server');
    await quitFromTray(bus, watcher);
    assert.equal(await exitStatus(run), 0);
  });
});

describe('a desktop without a tray', () => {
  let host: HostRun | undefined;
  after(async () => {
    await host?.stop();
  });

  test('closing the main window quits, since nothing could bring it back', async () => {
    host = await startHost();
    await mainPage(host.browser);
    const main = await waitFor(
      () => x11Windows().find((window) => window.title === 'Velmora' && window.viewable),
      'the main window',
    );
    assert.match(host.output(), /no system tray; closing the main window quits/);
    requestClose(main.id);
    assert.equal(await exitStatus(host), 0);
  });
});
