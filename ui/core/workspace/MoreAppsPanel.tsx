import { Package, Plus } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';
import type { InstalledApp } from '../api/types';
import { ModuleLogo } from './ModuleLogo';
import { MORE_APPS_WIDTH, filterApps } from './moreApps';
import type { WorkspaceModule } from './moduleRegistry';
import { useClickOutside } from './useClickOutside';

interface MoreAppsPanelProps {
  position: { left: number; top: number };
  modules: readonly WorkspaceModule[];
  otherApps: readonly InstalledApp[];
  onOpenModule: (module: WorkspaceModule) => void;
  onOpenMarketplace: () => void;
  onClose: () => void;
}

function Tile({ label, icon, onClick }: { label: string; icon: ReactNode; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="flex flex-col items-center gap-1.5 rounded-md p-2 text-center text-xs hover:bg-accent"
    >
      <span className="flex h-10 w-10 items-center justify-center rounded-lg bg-muted">{icon}</span>
      <span className="w-full truncate">{label}</span>
    </button>
  );
}

/** "Installed Apps": every installed app, searchable, with a way to the marketplace. */
export function MoreAppsPanel({
  position,
  modules,
  otherApps,
  onOpenModule,
  onOpenMarketplace,
  onClose,
}: MoreAppsPanelProps) {
  const [search, setSearch] = useState('');
  const panel = useRef<HTMLDivElement>(null);
  useClickOutside(panel, onClose, true);
  const shown = filterApps(modules, otherApps, search);
  const nothing = shown.modules.length === 0 && shown.otherApps.length === 0;

  return (
    <div
      ref={panel}
      role="dialog"
      aria-label="Installed Apps"
      style={{ left: position.left, top: position.top, width: MORE_APPS_WIDTH }}
      className="fixed z-50 rounded-lg border bg-card p-4 text-card-foreground shadow-lg"
    >
      <div className="mb-3 flex items-center justify-between">
        <h2 className="text-sm font-semibold">Installed Apps</h2>
        <button
          type="button"
          onClick={onOpenMarketplace}
          className="text-xs font-medium text-primary hover:underline"
        >
          Browse Marketplace
        </button>
      </div>
      <input
        // The panel opens to search.
        autoFocus
        type="search"
        value={search}
        placeholder="Search apps..."
        onChange={(event) => {
          setSearch(event.target.value);
        }}
        className="mb-3 w-full rounded-md border bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring"
      />
      {nothing && search.trim() !== '' && (
        <p className="mb-2 text-center text-sm text-muted-foreground">
          No apps matching &quot;{search}&quot;
        </p>
      )}
      <div className="grid grid-cols-5 gap-2">
        {shown.modules.map((module) => (
          <Tile
            key={module.tabKey}
            label={module.label}
            icon={<ModuleLogo module={module} imageClass="h-6 w-6" iconClass="h-5 w-5" />}
            onClick={() => {
              onOpenModule(module);
            }}
          />
        ))}
        {shown.otherApps.map((app) => (
          <Tile
            key={app.slug}
            label={app.name}
            icon={<Package aria-hidden="true" className="h-5 w-5" />}
            onClick={onOpenMarketplace}
          />
        ))}
        <Tile
          label="Add App"
          icon={<Plus aria-hidden="true" className="h-5 w-5" />}
          onClick={onOpenMarketplace}
        />
      </div>
    </div>
  );
}
