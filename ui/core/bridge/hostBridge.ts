/** The object the host injects into every page before any page script runs. */
export interface HostBridge {
  invoke(command: string, args?: object): Promise<unknown>;
  windowLabel?: unknown;
}

declare global {
  interface Window {
    __VELMORA__?: HostBridge;
  }
}
