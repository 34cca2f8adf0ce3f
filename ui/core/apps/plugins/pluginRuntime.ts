import { invoke } from '../../bridge/invoke';
import type { BundleRunner, PluginHost } from './pluginLoader';

/** Where the host serves its plugin cache to the web view. */
export const PLUGIN_SCHEME_BASE = 'velmora-plugins://localhost/';

function lastSegment(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] || 'bundle.js';
}

/** The host's plugin cache through its commands. */
export const hostPluginCache: PluginHost = {
  checkCache: (slug, version) => invoke('check_plugin_cache', { slug, version }),
  download: (slug, version, bundleUrl) => invoke('download_plugin', { slug, version, bundleUrl }),
  async removeCache(slug, version) {
    await invoke('remove_plugin_cache', { slug, version });
  },
  addressOf(path, slug, version) {
    const base = window.__VELMORA__?.pluginAddressBase ?? PLUGIN_SCHEME_BASE;
    return `${base}${encodeURIComponent(slug)}/${encodeURIComponent(version)}/${encodeURIComponent(lastSegment(path))}`;
  },
};

/**
 * Reads a bundle once and runs exactly the bytes that were read (and checked), from a blob
 * address, so the file cannot change between the check and the import.
 */
export const blobBundleRunner: BundleRunner = {
  async read(address) {
    const response = await fetch(address, { cache: 'no-store' });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response.arrayBuffer();
  },
  async run(bytes) {
    const address = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
    try {
      return (await import(/* @vite-ignore */ address)) as Record<string, unknown>;
    } finally {
      URL.revokeObjectURL(address);
    }
  },
};
