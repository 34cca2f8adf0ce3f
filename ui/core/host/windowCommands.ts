import { invoke } from '../bridge/invoke';

// Window operations whose failures the interface ignores (a plain browser has no host).

export const SIGNED_OUT_TITLE = 'Velmora';

export function signedInTitle(username: string): string {
  return `Velmora — ${username}`;
}

export function setWindowTitle(title: string): void {
  invoke('set_window_title', { title }).catch((error: unknown) => {
    console.debug('[Window] title not set:', error);
  });
}

export function bringToFront(): void {
  invoke('bring_to_front').catch((error: unknown) => {
    console.debug('[Window] not brought to front:', error);
  });
}

/** Asks the host for another window: "fresh" signs in anew, "clone" carries this session along. */
export async function openNewWindow(
  mode: 'fresh' | 'clone',
  sessionJson: string | null = null,
): Promise<void> {
  await invoke('open_new_window', { mode, sessionJson });
}
