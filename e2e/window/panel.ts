// Plays a desktop panel on the session bus: the StatusNotifierItem watcher that tray icons
// register with. With it, the host has a tray; without it, none.
import dbus from 'dbus-next';

const WATCHER = 'org.kde.StatusNotifierWatcher';

export class PanelWatcher extends dbus.interface.Interface {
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

export interface Panel {
  bus: dbus.MessageBus;
  watcher: PanelWatcher;
  stop: () => void;
}

/** Registers a panel on the session bus; `stop` takes it away again. */
export async function startPanel(): Promise<Panel> {
  const bus = dbus.sessionBus();
  const watcher = new PanelWatcher(WATCHER);
  bus.export('/StatusNotifierWatcher', watcher);
  await bus.requestName(WATCHER, 0);
  return {
    bus,
    watcher,
    stop: () => {
      bus.disconnect();
    },
  };
}
