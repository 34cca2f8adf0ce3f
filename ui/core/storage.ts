import { getWindowLabel } from './bridge/invoke';

/** Browser storage keys shared by every window; the last window to write wins. */
export const ACTIVE_TAB_KEY = 'velmora_active_tab';
export const RIBBON_COLLAPSED_KEY = 'velmora_ribbon_collapsed';

/** A key kept apart per window: the base name followed by "_" and this window's label. */
export function windowKey(base: string): string {
  return `${base}_${getWindowLabel()}`;
}

export const sessionKey = () => windowKey('velmora_session');
export const deviceIdKey = () => windowKey('velmora_device_id');
export const activeOrgKey = () => windowKey('velmora_org');

// Storage can be unavailable or full; callers fall back to their defaults and nothing throws.

export function readStored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch (error) {
    console.warn(`[Storage] could not read ${key}:`, error);
    return null;
  }
}

export function writeStored(key: string, value: string): boolean {
  try {
    window.localStorage.setItem(key, value);
    return true;
  } catch (error) {
    console.warn(`[Storage] could not write ${key}:`, error);
    return false;
  }
}

export function removeStored(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch (error) {
    console.warn(`[Storage] could not remove ${key}:`, error);
  }
}
