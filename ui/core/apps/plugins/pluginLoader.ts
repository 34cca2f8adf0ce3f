import type { ComponentType } from 'react';
import type { RestClient } from '../../api/restClient';
import type { InstalledApp } from '../../api/types';
import type { ModuleRegistry } from '../../workspace/moduleRegistry';
import { readManifest } from '../manifest';
import { matchesIntegrity } from './integrity';
import { createScopedApi, type ScopedApi } from './scopedApi';

/** What the host does for plugin bundles: its cache, downloads, and addresses of cached files. */
export interface PluginHost {
  checkCache(slug: string, version: string): Promise<string | null>;
  download(slug: string, version: string, bundleUrl: string): Promise<string>;
  removeCache(slug: string, version: string): Promise<void>;
  /** The address the web view reads a cached bundle at. */
  addressOf(path: string, slug: string, version: string): string;
}

/** Reading a bundle's bytes once; only the bytes read (and checked) are ever run. */
export interface BundleReader {
  read(address: string): Promise<ArrayBuffer>;
}

/** A plugin whose bundle passed its check, ready to be shown in its own frame. */
export interface LoadedPlugin {
  slug: string;
  label: string;
  /** The checked bytes of the bundle; they run only inside the plugin's frame. */
  bytes: ArrayBuffer;
  api: ScopedApi;
  appId: string;
}

export interface PluginLoaderDeps {
  host: PluginHost;
  reader: BundleReader;
  client: RestClient;
  registry: ModuleRegistry;
  /** The workspace component that shows a loaded plugin (in its frame). */
  mount: (plugin: LoadedPlugin) => ComponentType;
  subtle?: SubtleCrypto;
}

export class PluginIntegrityError extends Error {
  constructor(slug: string) {
    super(`Bundle of plugin ${slug} does not match its published digest`);
    this.name = 'PluginIntegrityError';
  }
}

function refuseBuiltInTab(slug: string, tabKey: string): void {
  console.error(`[Plugins] ${slug} asks for the tab "${tabKey}" of a built-in module; not loaded`);
}

/** Loads marketplace plugins into the module registry; each tab key at most once per window. */
export class PluginLoader {
  private readonly loaded = new Set<string>();

  constructor(private readonly deps: PluginLoaderDeps) {}

  /** Loads every installed app that declares a tab, all at once; one failing stops no other. */
  loadAll(apps: readonly InstalledApp[]): Promise<void> {
    const plugins = apps.filter((app) => readManifest(app).ui.tab_key !== undefined);
    return Promise.all(plugins.map((app) => this.load(app))).then(() => undefined);
  }

  async load(app: InstalledApp): Promise<void> {
    const { slug } = app;
    try {
      const manifest = readManifest(app);
      const tabKey = manifest.ui.tab_key;
      if (tabKey === undefined || this.loaded.has(tabKey)) return;
      // A plugin never stands in for a built-in module: refused before anything is fetched.
      if (this.deps.registry.isBuiltIn(tabKey)) {
        refuseBuiltInTab(slug, tabKey);
        return;
      }
      const label = manifest.ui.tab_label ?? app.name;
      const iconName = manifest.ui.icon_name ?? 'package';
      const bundleUrl = manifest.bundle_url;
      if (bundleUrl === undefined) {
        console.warn(`Plugin ${slug} has no bundle_url in manifest`);
        return;
      }
      const version = typeof app.version === 'string' ? app.version : '';
      const path =
        (await this.deps.host.checkCache(slug, version)) ??
        (await this.deps.host.download(slug, version, bundleUrl));
      if (!path) {
        console.error(`Failed to get local path for plugin ${slug}`);
        return;
      }
      const bytes = await this.verifiedBytes(
        app,
        version,
        bundleUrl,
        path,
        manifest.bundle_integrity,
      );
      const permissions = Array.isArray(app.permissions)
        ? app.permissions.filter((scope): scope is string => typeof scope === 'string')
        : [];
      const api = createScopedApi(this.deps.client, permissions);
      const appId =
        typeof app.id === 'string' ? app.id : typeof app.app_id === 'string' ? app.app_id : '';
      const component = this.deps.mount({ slug, label, bytes, api, appId });
      if (!this.deps.registry.registerPlugin({ slug, tabKey, label, iconName, component })) {
        refuseBuiltInTab(slug, tabKey);
        return;
      }
      this.loaded.add(tabKey);
      console.info(`Plugin ${slug} (${label}) loaded successfully`);
    } catch (error) {
      console.error(`Failed to load plugin ${slug}:`, error);
    }
  }

  /**
   * The bundle's bytes, checked against the digest the service published with the version. A
   * bundle that does not match is dropped from the cache and downloaded once more; a second
   * mismatch (or no digest at all) fails the load.
   */
  private async verifiedBytes(
    app: InstalledApp,
    version: string,
    bundleUrl: string,
    path: string,
    integrity: string | undefined,
  ): Promise<ArrayBuffer> {
    const { host, reader, subtle } = this.deps;
    if (integrity === undefined) {
      throw new Error(`Plugin ${app.slug} has no bundle_integrity in manifest`);
    }
    const first = await reader.read(host.addressOf(path, app.slug, version));
    if (await matchesIntegrity(first, integrity, subtle)) return first;
    console.warn(`[Plugins] ${app.slug} ${version} failed its integrity check; downloading again`);
    await host.removeCache(app.slug, version);
    const again = await host.download(app.slug, version, bundleUrl);
    const second = await reader.read(host.addressOf(again, app.slug, version));
    if (await matchesIntegrity(second, integrity, subtle)) return second;
    throw new PluginIntegrityError(app.slug);
  }
}
