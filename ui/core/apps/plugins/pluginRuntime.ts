import { invoke } from '../../bridge/invoke';
import type { BundleReader, PluginHost } from './pluginLoader';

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
 * The bytes at an address of the app's own schemes. XMLHttpRequest rather than fetch: the desktop
 * window's engine reads its own schemes only so.
 */
export function readBytes(address: string): Promise<ArrayBuffer> {
  return new Promise<ArrayBuffer>((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('GET', address);
    request.responseType = 'arraybuffer';
    request.onload = () => {
      // Custom schemes answer with status 0 on success.
      if (request.status === 200 || request.status === 0) resolve(request.response as ArrayBuffer);
      else reject(new Error(`HTTP ${request.status}`));
    };
    request.onerror = () => {
      reject(new Error(`Failed to read ${address}`));
    };
    request.send();
  });
}

/**
 * Reads a bundle once; the bytes that were read (and checked) are the ones handed to the
 * plugin's frame, so the file cannot change between the check and the run.
 */
export const bundleReader: BundleReader = { read: readBytes };
