import { api as windowApi } from '../api/client';
import { ACTIVE_TAB_KEY, readStored, writeStored } from '../storage';
import { createStore } from '../store/createStore';
import { appUsage } from './appUsage';
import { moduleRegistry } from './moduleRegistry';

export const DEFAULT_TAB = 'chats';

/** The tabs the frame itself knows; any other key belongs to a module. */
export const MAIN_TABS = [
  { key: 'chats', label: 'Chats' },
  { key: 'calls', label: 'Calls/Meetings' },
  { key: 'mail', label: 'Mail' },
  { key: 'contacts', label: 'Contacts' },
  { key: 'search', label: 'Search' },
] as const;

export const ORG_TABS = [
  { key: 'marketplace', label: 'Marketplace' },
  { key: 'analytics', label: 'Analytics' },
  { key: 'org-settings', label: 'Organization' },
] as const;

moduleRegistry.reserveFrameTabs([
  ...MAIN_TABS.map((tab) => tab.key),
  ...ORG_TABS.map((tab) => tab.key),
  'profile',
]);

interface TabState {
  activeTab: string;
}

export const tabStore = createStore<TabState>(() => ({ activeTab: DEFAULT_TAB }));

/** Called when the workspace mounts: the last tab any window used, else "chats". */
export function initialTab(): string {
  const stored = readStored(ACTIVE_TAB_KEY);
  return stored === null || stored === '' ? DEFAULT_TAB : stored;
}

/** The one way to switch tabs: shows it, remembers it, and counts a module's use. */
export function switchTab(tab: string): void {
  tabStore.setState({ activeTab: tab });
  writeStored(ACTIVE_TAB_KEY, tab);
  const module = moduleRegistry.byTab(tab);
  if (module !== undefined) appUsage.record(windowApi, module.slug);
}
