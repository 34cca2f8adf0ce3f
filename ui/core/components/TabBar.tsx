import type { KeyboardEvent, ReactNode } from 'react';

export interface TabEntry<K extends string> {
  key: K;
  label: string;
  icon?: ReactNode;
  /** Shown after the label (a count, say). */
  badge?: ReactNode;
}

interface Props<K extends string> {
  tabs: readonly TabEntry<K>[];
  active: K;
  onSelect: (key: K) => void;
  /** Names the tab list for assistive technology ("Settings", "Sections"). */
  label?: string;
  /** "underline": a screen's main sections; "pill": sub-sections inside one of them. */
  variant?: 'underline' | 'pill';
  className?: string;
}

const LOOK = {
  underline: {
    list: 'flex gap-1 overflow-x-auto overflow-y-hidden border-b',
    tab: 'inline-flex shrink-0 items-center gap-1.5 whitespace-nowrap border-b-2 px-3 py-2 text-sm',
    on: 'border-primary font-medium text-foreground',
    off: 'border-transparent text-muted-foreground hover:text-foreground',
  },
  pill: {
    list: 'flex flex-wrap gap-1',
    tab: 'inline-flex items-center gap-1.5 rounded-md px-3 py-1 text-sm',
    on: 'bg-muted font-medium text-foreground',
    off: 'text-muted-foreground hover:bg-muted/60 hover:text-foreground',
  },
} as const;

/**
 * A row of tabs. Only the chosen tab is in the Tab order; the arrow keys, Home and End move
 * between tabs and choose the one they land on.
 */
export function TabBar<K extends string>({
  tabs,
  active,
  onSelect,
  label,
  variant = 'underline',
  className = '',
}: Props<K>) {
  const look = LOOK[variant];
  const reachable = tabs.some((entry) => entry.key === active) ? active : tabs[0]?.key;

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const index = tabs.findIndex((entry) => entry.key === active);
    const last = tabs.length - 1;
    const next =
      event.key === 'ArrowRight'
        ? (index + 1) % tabs.length
        : event.key === 'ArrowLeft'
          ? (index - 1 + tabs.length) % tabs.length
          : event.key === 'Home'
            ? 0
            : event.key === 'End'
              ? last
              : null;
    const entry = next === null ? undefined : tabs[next];
    if (entry === undefined) return;
    event.preventDefault();
    onSelect(entry.key);
    event.currentTarget.querySelector<HTMLElement>(`[data-tab="${entry.key}"]`)?.focus();
  };

  return (
    <div
      role="tablist"
      aria-label={label}
      className={`${look.list} ${className}`}
      onKeyDown={onKeyDown}
    >
      {tabs.map((entry) => {
        const selected = entry.key === active;
        return (
          <button
            key={entry.key}
            type="button"
            role="tab"
            data-tab={entry.key}
            aria-selected={selected}
            tabIndex={entry.key === reachable ? 0 : -1}
            className={`${look.tab} ${selected ? look.on : look.off}`}
            onClick={() => {
              onSelect(entry.key);
            }}
          >
            {entry.icon}
            {entry.label}
            {entry.badge}
          </button>
        );
      })}
    </div>
  );
}
