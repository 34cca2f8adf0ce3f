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
 * Modules known to this window. Built-in modules register when their area loads; plugins when
 * their bundle has run. Screens re-read it when it changes.
 */
export class ModuleRegistry {
  private readonly modules = new Map<string, WorkspaceModule>();
  private readonly listeners = new Set<Listener>();
  private snapshot: readonly WorkspaceModule[] = [];

  register(module: WorkspaceModule): () => void {
    this.modules.set(module.tabKey, module);
    this.changed();
    return () => {
      if (this.modules.get(module.tabKey) === module) {
        this.modules.delete(module.tabKey);
        this.changed();
      }
    };
  }

  byTab(tabKey: string): WorkspaceModule | undefined {
    return this.modules.get(tabKey);
  }

  readonly list = (): readonly WorkspaceModule[] => this.snapshot;

  readonly subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private changed(): void {
    this.snapshot = [...this.modules.values()];
    for (const listener of [...this.listeners]) listener();
  }
}

export const moduleRegistry = new ModuleRegistry();
