import {
  createElement,
  lazy,
  useSyncExternalStore,
  type ComponentType,
  type LazyExoticComponent,
  type ReactElement,
} from 'react';

type Listener = () => void;

/** What fills a slot: a component, or one whose code loads the first time it shows. */
export type SlotComponent = ComponentType | LazyExoticComponent<ComponentType>;

/** A screen whose code is a chunk of its own, fetched when it first renders. */
export function lazyScreen(load: () => Promise<ComponentType>): LazyExoticComponent<ComponentType> {
  return lazy(async () => ({ default: await load() }));
}

/**
 * Named places in the workspace that other areas fill with their screens or overlays. Filling a
 * slot again replaces its component.
 */
export class SlotRegistry<Name extends string> {
  private components = new Map<Name, SlotComponent>();
  private readonly listeners = new Set<Listener>();

  fill(name: Name, component: SlotComponent): () => void {
    this.components = new Map(this.components).set(name, component);
    this.notify();
    return () => {
      if (this.components.get(name) !== component) return;
      const next = new Map(this.components);
      next.delete(name);
      this.components = next;
      this.notify();
    };
  }

  get(name: Name): SlotComponent | undefined {
    return this.components.get(name);
  }

  readonly subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly snapshot = (): ReadonlyMap<Name, SlotComponent> => this.components;

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

/** Screens of the frame's tabs; list and main panes for the two-column tabs. */
export type ScreenSlot =
  | 'chats.list'
  | 'chats.main'
  /** The chats pane while the open conversation is the notification channel. */
  | 'chats.notifications'
  | 'calls.list'
  | 'calls.main'
  | 'contacts.list'
  | 'contacts.main'
  | 'mail'
  | 'search'
  | 'marketplace'
  | 'analytics'
  | 'org-settings'
  | 'profile';

/** Overlays, mounted above the tab area for the workspace's whole life, in this order. */
export const OVERLAY_SLOTS = [
  'call',
  'group-invites',
  'new-group',
  'remote-support',
  'helpdesk-alerts',
  'reminders',
] as const;
export type OverlaySlot = (typeof OVERLAY_SLOTS)[number];

export const screens = new SlotRegistry<ScreenSlot>();
export const overlays = new SlotRegistry<OverlaySlot>();

/** Renders what fills a slot (nothing while it is empty). */
export function renderSlot<Name extends string>(
  registry: SlotRegistry<Name>,
  name: Name,
  fallback: ReactElement | null = null,
): ReactElement | null {
  const component = registry.get(name);
  // Slot components are registered once and keep their identity, so their state survives.
  return component === undefined ? fallback : createElement(component);
}

/** Re-renders the caller when a registry's slots change. */
export function useSlots<Name extends string>(registry: SlotRegistry<Name>): void {
  useSyncExternalStore(registry.subscribe, registry.snapshot);
}
