import { afterEach, describe, expect, it, vi } from 'vitest';
import type { RestClient } from '../../api/restClient';
import type { InstalledApp } from '../../api/types';
import { ModuleRegistry } from '../../workspace/moduleRegistry';
import { expectedDigest, matchesIntegrity } from './integrity';
import { PluginLoader, type BundleReader, type PluginHost } from './pluginLoader';

const GOOD = 'export default function Notes() { return null; }';
const TAMPERED = GOOD.replace('null', '"evil"');
const bytesOf = (text: string) => new TextEncoder().encode(text).buffer;
async function integrityOf(text: string): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytesOf(text)));
  return `sha256-${btoa(String.fromCharCode(...digest))}`;
}
const GOOD_INTEGRITY = await integrityOf(GOOD);

const plugin = (slug: string, manifest: Record<string, unknown>): InstalledApp => ({
  id: `id-${slug}`,
  slug,
  name: slug,
  version: '1.0.0',
  permissions: ['user.read'],
  manifest: {
    bundle_url: `http://svc/${slug}.js`,
    bundle_integrity: GOOD_INTEGRITY,
    ui: { tab_key: slug },
    ...manifest,
  },
});

/** A host cache holding one text per path, downloads giving the next text of `served`. */
function setup(options: { cached?: string; served?: string[] } = {}) {
  const files = new Map<string, string>();
  if (options.cached !== undefined) files.set('/cache/notes/1.0.0/bundle.js', options.cached);
  const served = [...(options.served ?? [GOOD])];
  const host = {
    checkCache: vi.fn((slug: string, version: string) => {
      const path = `/cache/${slug}/${version}/bundle.js`;
      return Promise.resolve(files.has(path) ? path : null);
    }),
    download: vi.fn((slug: string, version: string) => {
      const path = `/cache/${slug}/${version}/bundle.js`;
      files.set(path, served.shift() ?? GOOD);
      return Promise.resolve(path);
    }),
    removeCache: vi.fn((slug: string, version: string) => {
      files.delete(`/cache/${slug}/${version}/bundle.js`);
      return Promise.resolve();
    }),
    addressOf: (path: string) => `test:${path}`,
  } satisfies PluginHost;
  // The bytes each loaded plugin's frame would be handed.
  const ran: string[] = [];
  const reader: BundleReader = {
    read: (address) => Promise.resolve(bytesOf(files.get(address.slice(5)) ?? '')),
  };
  const registry = new ModuleRegistry();
  registry.registerBuiltIn({
    slug: 'it-helpdesk',
    tabKey: 'helpdesk',
    label: 'IT Helpdesk',
    component: () => null,
  });
  const loader = new PluginLoader({
    host,
    reader,
    registry,
    client: {} as unknown as RestClient,
    mount: (loaded) => {
      ran.push(new TextDecoder().decode(loaded.bytes));
      return () => null;
    },
  });
  return { host, ran, registry, loader };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('integrity digests', () => {
  it('accepts only the exact bytes named by a well-formed sha256 digest', async () => {
    await expect(matchesIntegrity(bytesOf(GOOD), GOOD_INTEGRITY)).resolves.toBe(true);
    await expect(matchesIntegrity(bytesOf(TAMPERED), GOOD_INTEGRITY)).resolves.toBe(false);
    expect(expectedDigest(GOOD_INTEGRITY.replace('sha256', 'sha512'))).toBeNull();
    expect(expectedDigest('sha256-short')).toBeNull();
  });
});

describe('plugin loading', () => {
  it('uses a cached bundle without downloading, runs the checked bytes and registers its tab', async () => {
    const { host, ran, registry, loader } = setup({ cached: GOOD });
    const info = vi.spyOn(console, 'info').mockImplementation(() => undefined);
    await loader.loadAll([plugin('notes', { ui: { tab_key: 'notes', tab_label: 'Notes' } })]);
    expect(host.download).not.toHaveBeenCalled();
    expect(ran).toEqual([GOOD]);
    expect(registry.byTab('notes')).toMatchObject({ label: 'Notes', iconName: 'package' });
    expect(info).toHaveBeenCalledWith('Plugin notes (Notes) loaded successfully');
    await loader.loadAll([plugin('notes', {})]);
    expect(host.checkCache).toHaveBeenCalledTimes(1);
  });

  it('drops a tampered cached bundle, downloads once more and loads the good copy', async () => {
    const { host, ran, registry, loader } = setup({ cached: TAMPERED, served: [GOOD] });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    await loader.load(plugin('notes', {}));
    expect(host.removeCache).toHaveBeenCalledWith('notes', '1.0.0');
    expect(host.download).toHaveBeenCalledTimes(1);
    expect(ran).toEqual([GOOD]);
    expect(registry.byTab('notes')).toBeDefined();
  });

  it('refuses a bundle that is still wrong after one new download, and never runs it', async () => {
    const { host, ran, registry, loader } = setup({ served: [TAMPERED, TAMPERED] });
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await loader.load(plugin('notes', {}));
    expect(host.download).toHaveBeenCalledTimes(2);
    expect(ran).toEqual([]);
    expect(registry.byTab('notes')).toBeUndefined();
    expect(error).toHaveBeenCalledWith(
      'Failed to load plugin notes:',
      expect.objectContaining({ name: 'PluginIntegrityError' }),
    );
  });

  it.each([
    [
      'no bundle_url',
      { bundle_url: undefined },
      'warn',
      'Plugin notes has no bundle_url in manifest',
    ],
    ['no digest', { bundle_integrity: undefined }, 'error', 'Failed to load plugin notes:'],
  ] as const)('does not load a plugin with %s', async (_case, manifest, level, text) => {
    const { ran, registry, loader } = setup();
    const log = vi.spyOn(console, level).mockImplementation(() => undefined);
    await loader.load(plugin('notes', manifest));
    expect(ran).toEqual([]);
    expect(registry.byTab('notes')).toBeUndefined();
    expect(log.mock.calls[0]?.[0]).toBe(text);
  });

  it("refuses a plugin asking for a built-in module's tab before fetching it; others still load", async () => {
    const { host, ran, registry, loader } = setup({ cached: GOOD });
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.spyOn(console, 'info').mockImplementation(() => undefined);
    await loader.loadAll([plugin('evil', { ui: { tab_key: 'helpdesk' } }), plugin('notes', {})]);
    expect(error).toHaveBeenCalledWith(
      '[Plugins] evil asks for the tab "helpdesk" of a built-in module; not loaded',
    );
    expect(host.checkCache).not.toHaveBeenCalledWith('evil', expect.anything());
    expect(registry.byTab('helpdesk')?.slug).toBe('it-helpdesk');
    expect(registry.byTab('notes')).toBeDefined();
    expect(ran).toEqual([GOOD]);
  });
});
