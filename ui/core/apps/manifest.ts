import type { InstalledApp } from '../api/types';

export interface PluginUi {
  tab_key?: string;
  tab_label?: string;
  icon_name?: string;
}

export interface AppManifest {
  module_slug?: string;
  bundle_url?: string;
  bundle_integrity?: string;
  ui: PluginUi;
}

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const text = (value: unknown): string | undefined =>
  typeof value === 'string' && value !== '' ? value : undefined;

/**
 * An installed app's manifest as the client uses it. A missing or malformed manifest or `ui`
 * reads as empty, so one bad record cannot break the sidebar or the plugin loader.
 */
export function readManifest(app: Pick<InstalledApp, 'manifest'>): AppManifest {
  const raw: Record<string, unknown> = isObject(app.manifest) ? app.manifest : {};
  const ui: Record<string, unknown> = isObject(raw.ui) ? raw.ui : {};
  const manifest: AppManifest = { ui: {} };
  const moduleSlug = text(raw.module_slug);
  const bundleUrl = text(raw.bundle_url);
  const integrity = text(raw.bundle_integrity);
  if (moduleSlug) manifest.module_slug = moduleSlug;
  if (bundleUrl) manifest.bundle_url = bundleUrl;
  if (integrity) manifest.bundle_integrity = integrity;
  const tabKey = text(ui.tab_key);
  const tabLabel = text(ui.tab_label);
  const iconName = text(ui.icon_name);
  if (tabKey) manifest.ui.tab_key = tabKey;
  if (tabLabel) manifest.ui.tab_label = tabLabel;
  if (iconName) manifest.ui.icon_name = iconName;
  return manifest;
}

/** Parses manifest text typed by a developer: it must be a JSON object. */
export function parseManifestText(source: string): Record<string, unknown> | null {
  try {
    const parsed: unknown = JSON.parse(source);
    return isObject(parsed) ? parsed : null;
  } catch {
    return null;
  }
}
