import { switchTab } from './tabs';

export const NAVIGATE_EVENT = 'velmora:navigate';

export interface NavigateDetail {
  tab: string;
  params?: Record<string, unknown>;
}

declare global {
  interface Window {
    /** Parameters of the last navigation, until the screen that understands them takes them. */
    __velmora_nav_params?: Record<string, unknown> | null;
  }
}

/** Asks the workspace to show a tab, optionally with parameters for the screen there. */
export function navigate(tab: string, params?: Record<string, unknown>): void {
  const detail: NavigateDetail = params === undefined ? { tab } : { tab, params };
  window.dispatchEvent(new CustomEvent<NavigateDetail>(NAVIGATE_EVENT, { detail }));
}

/** Takes the pending navigation parameters once; later readers get null. */
export function takeNavParams(): Record<string, unknown> | null {
  const params = window.__velmora_nav_params ?? null;
  window.__velmora_nav_params = null;
  return params;
}

function onNavigate(event: Event): void {
  const detail = (event as CustomEvent<Partial<NavigateDetail> | null>).detail;
  if (typeof detail?.tab !== 'string' || detail.tab === '') return;
  if (detail.params !== undefined) window.__velmora_nav_params = detail.params;
  switchTab(detail.tab);
}

function onKeyDown(event: KeyboardEvent): void {
  if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'k') {
    event.preventDefault();
    switchTab('search');
  }
}

/** Listens for navigation events and the search shortcut; returns the function that stops. */
export function listenForNavigation(): () => void {
  window.addEventListener(NAVIGATE_EVENT, onNavigate);
  document.addEventListener('keydown', onKeyDown);
  return () => {
    window.removeEventListener(NAVIGATE_EVENT, onNavigate);
    document.removeEventListener('keydown', onKeyDown);
  };
}
