import { describe, expect, it } from 'vitest';
import type { InstalledApp } from '../api/types';
import { splitInstalled } from './installedModules';
import type { WorkspaceModule } from './moduleRegistry';

const module = (slug: string): WorkspaceModule => ({
  slug,
  tabKey: slug,
  label: slug,
  component: () => null,
});
const registered = ['it-helpdesk', 'velmora-pos', 'fleet-manager', 'team-notes'].map(module);
const app = (slug: string, manifest?: unknown): InstalledApp =>
  ({ slug, name: slug, manifest }) as InstalledApp;

describe('installed modules', () => {
  it('matches by slug or by the manifest module_slug, in registry order, tolerating bad manifests', () => {
    const { modules, otherApps } = splitInstalled(
      registered,
      [
        app('team-notes', { ui: 'not an object' }),
        app('helpdesk-pro', { module_slug: 'it-helpdesk' }),
        app('velmora-pos', null),
        app('stock-sync', ['not', 'an', 'object']),
      ],
      {},
    );
    expect(modules.map((m) => m.slug)).toEqual(['it-helpdesk', 'velmora-pos', 'team-notes']);
    expect(otherApps.map((a) => a.slug)).toEqual(['stock-sync']);
  });

  it('orders by opens, then last use; never-used modules keep their order after used ones', () => {
    const installed = registered.map((m) => app(m.slug));
    const { modules } = splitInstalled(registered, installed, {
      'fleet-manager': { count: 2, lastUsed: 100 },
      'velmora-pos': { count: 2, lastUsed: 500 },
      'team-notes': { count: 1, lastUsed: 1 },
    });
    expect(modules.map((m) => m.slug)).toEqual([
      'velmora-pos',
      'fleet-manager',
      'team-notes',
      'it-helpdesk',
    ]);
  });
});
