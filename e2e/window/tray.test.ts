// The tray through the desktop's StatusNotifierItem protocol: this test plays the panel (the
// watcher on the session bus) and drives the icon and its menu as a person would.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import dbus from 'dbus-next';
import { mainPage, startHost, waitFor, x11Windows, type HostRun } from './support.ts';

const WATCHER = 'org.kde.StatusNotifierWatcher';

class PanelWatcher extends dbus.interface.Interface {
  items: string[] = [];

  RegisterStatusNotifierItem(service: string): void {
    this.items.push(service);
  }
  RegisterStatusNotifierHost(): void {}
  get RegisteredStatusNotifierItems(): string[] {
    return this.items;
  }
  get IsStatusNotifierHostRegistered(): boolean {
    return true;
  }
  get ProtocolVersion(): number {
    return 0;
  }
}
PanelWatcher.configureMembers({
  methods: {
    RegisterStatusNotifierItem: { inSignature: 's', outSignature: '' },
    RegisterStatusNotifierHost: { inSignature: 's', outSignature: '' },
  },
  properties: {
    RegisteredStatusNotifierItems: { signature: 'as', access: 'read' },
    IsStatusNotifierHostRegistered: { signature: 'b', access: 'read' },
    ProtocolVersion: { signature: 'i', access: 'read' },
  },
  signals: {
    StatusNotifierItemRegistered: { signature: 's' },
    StatusNotifierItemUnregistered: { signature: 's' },
    StatusNotifierHostRegistered: { signature: '' },
  },
});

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
  let bus: dbus.MessageBus;
  let watcher: PanelWatcher;
  let host: HostRun;

  before(async () => {
    bus = dbus.sessionBus();
    watcher = new PanelWatcher(WATCHER);
    bus.export('/StatusNotifierWatcher', watcher);
    await bus.requestName(WATCHER, 0);
    host = await startHost();
  });
  after(async () => {
    await host?.stop();
    bus?.disconnect();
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

    const menuPath = (await properties.Get(
      'org.kde.StatusNotifierItem',
      'Menu',
    )) as dbus.Variant<string>;
    const menu = (await bus.getProxyObject(service, menuPath.value)).getInterface(
      'com.canonical.dbusmenu',
    ) as unknown as DBusMenu;
    const [, layout] = await menu.GetLayout(0, -1, []);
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
