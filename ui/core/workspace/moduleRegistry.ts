import type { ComponentType, LazyExoticComponent } from 'react';

/** A business module or plugin that opens as a workspace tab. */
export interface WorkspaceModule {
  /** Tab key; also what `velmora_active_tab` holds while the module is open. */
  tabKey: string;
  /** Slug of the app in the catalogue, used for installation and usage. */
  slug: string;
  label: string;
  logoUrl?: string;
  /** Name of the icon shown when there is no logo. */
  iconName?: string;
  component: ComponentType | LazyExoticComponent<ComponentType>;
}

type Listener = () => void;

/**
 * Modules known to this window, in two tables: the built-in modules, registered when their area
 * loads, and plugins, registered when their bundle has been checked. A tab key is looked up among
 * the built-in modules first; a plugin can never take a built-in module's key. Screens re-read
 * the registry when it changes.
 */
export class ModuleRegistry {
  private readonly builtIns = new Map<string, WorkspaceModule>();
  private readonly plugins = new Map<string, WorkspaceModule>();
  /** The frame's own tabs (chats, marketplace, ...): no plugin may take their keys either. */
  private readonly frameTabs = new Set<string>();
  private readonly listeners = new Set<Listener>();
  private snapshot: readonly WorkspaceModule[] = [];

  reserveFrameTabs(tabKeys: Iterable<string>): void {
    for (const key of tabKeys) this.frameTabs.add(key);
  }

  registerBuiltIn(module: WorkspaceModule): void {
    this.builtIns.set(module.tabKey, module);
    this.changed();
  }

  /**
   * Adds a plugin's tab, replacing a plugin registered earlier under the same key. Refused
   * (false) when a built-in module has the key.
   */
  registerPlugin(module: WorkspaceModule): boolean {
    if (this.isBuiltIn(module.tabKey)) return false;
    this.plugins.set(module.tabKey, module);
    this.changed();
    return true;
  }

  /** Whether the key belongs to a built-in module or to one of the frame's own tabs. */
  isBuiltIn(tabKey: string): boolean {
    return this.builtIns.has(tabKey) || this.frameTabs.has(tabKey);
  }

  byTab(tabKey: string): WorkspaceModule | undefined {
    return this.builtIns.get(tabKey) ?? this.plugins.get(tabKey);
  }

  /** Built-in modules first, then plugins, each in the order they were added. */
  readonly list = (): readonly WorkspaceModule[] => this.snapshot;

  readonly subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private changed(): void {
    // A plugin registered before a built-in module of the same key stays hidden behind it.
    const plugins = [...this.plugins.values()].filter((p) => !this.builtIns.has(p.tabKey));
    this.snapshot = [...this.builtIns.values(), ...plugins];
    for (const listener of [...this.listeners]) listener();
  }
}

export const moduleRegistry = new ModuleRegistry();
