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
  // XMLHttpRequest rather than fetch: the desktop window's engine reads its own schemes only so.
  read(address) {
    return new Promise<ArrayBuffer>((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open('GET', address);
      request.responseType = 'arraybuffer';
      request.onload = () => {
        // Custom schemes answer with status 0 on success.
        if (request.status === 200 || request.status === 0)
          resolve(request.response as ArrayBuffer);
        else reject(new Error(`HTTP ${request.status}`));
      };
      request.onerror = () => {
        reject(new Error(`Failed to read ${address}`));
      };
      request.send();
    });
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
