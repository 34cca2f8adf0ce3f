import { describe, expect, it } from 'vitest';
import { ModuleRegistry, type WorkspaceModule } from './moduleRegistry';

const module = (slug: string, tabKey: string): WorkspaceModule => ({
  slug,
  tabKey,
  label: slug,
  component: () => null,
});

describe('module registry', () => {
  it('looks a tab key up among built-in modules first, whatever the order of registration', () => {
    const registry = new ModuleRegistry();
    const early = module('early-plugin', 'pos');
    expect(registry.registerPlugin(early)).toBe(true);
    registry.registerBuiltIn(module('velmora-pos', 'pos'));
    expect(registry.registerPlugin(module('late-plugin', 'pos'))).toBe(false);
    expect(registry.byTab('pos')?.slug).toBe('velmora-pos');
    expect(registry.list().map((entry) => entry.slug)).toEqual(['velmora-pos']);
  });

  it("refuses a plugin that asks for one of the frame's own tabs", () => {
    const registry = new ModuleRegistry();
    registry.reserveFrameTabs(['chats', 'marketplace']);
    expect(registry.registerPlugin(module('fake-chat', 'chats'))).toBe(false);
    expect(registry.byTab('chats')).toBeUndefined();
    expect(registry.isBuiltIn('marketplace')).toBe(true);
  });

  it('lists built-in modules before plugins; a plugin replaces a plugin of the same key', () => {
    const registry = new ModuleRegistry();
    registry.registerPlugin(module('notes-a', 'notes'));
    registry.registerBuiltIn(module('velmora-hr', 'hr'));
    registry.registerPlugin(module('notes-b', 'notes'));
    expect(registry.byTab('notes')?.slug).toBe('notes-b');
    expect(registry.list().map((entry) => entry.slug)).toEqual(['velmora-hr', 'notes-b']);
  });
});
