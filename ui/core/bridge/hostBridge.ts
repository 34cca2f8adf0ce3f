/** The object the host injects into every page before any page script runs. */
export interface HostBridge {
  invoke(command: string, args?: object): Promise<unknown>;
  windowLabel?: unknown;
  /** Where cached plugin bundles are read; the host's own scheme when not given. */
  pluginAddressBase?: string;
}

declare global {
  interface Window {
    __VELMORA__?: HostBridge;
  }
}
