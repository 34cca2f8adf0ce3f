import { Check } from 'lucide-react';
import { useCallback, useRef, useState } from 'react';
import type { Organization } from '../api/types';
import { orgStore } from '../orgs/orgStore';
import { useStoreValue } from '../store/createStore';
import { ImageOr } from '../components/ImageOr';
import { useClickOutside } from './useClickOutside';

function orgInitials(name: string): string {
  return name.trim().slice(0, 2).toUpperCase();
}

function OrgBadge({ org }: { org: Organization }) {
  return (
    <ImageOr
      src={org.logo_url}
      className="h-8 w-8 shrink-0 rounded-md object-cover"
      fallback={
        <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-primary text-xs font-semibold text-primary-foreground">
          {orgInitials(org.name)}
        </span>
      }
    />
  );
}

/** The active organisation, with a menu to switch to another one. */
export function OrgSwitcher({ collapsed }: { collapsed: boolean }) {
  const activeOrg = useStoreValue(orgStore, (state) => state.activeOrg);
  const orgs = useStoreValue(orgStore, (state) => state.orgs);
  const [open, setOpen] = useState(false);
  const container = useRef<HTMLDivElement>(null);
  const close = useCallback(() => {
    setOpen(false);
  }, []);
  useClickOutside(container, close, open);

  if (activeOrg === null) return null;

  return (
    <div ref={container} className="relative px-2">
      <button
        type="button"
        title={activeOrg.name}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => {
          setOpen((was) => !was);
        }}
        className={
          'flex w-full items-center gap-2 rounded-md p-1.5 hover:bg-accent ' +
          (collapsed ? 'justify-center' : '')
        }
      >
        <OrgBadge org={activeOrg} />
        {!collapsed && <span className="truncate text-sm font-medium">{activeOrg.name}</span>}
      </button>
      {open && (
        <div
          role="menu"
          className="absolute left-full top-0 z-50 ml-2 w-60 rounded-md border bg-card p-1 text-card-foreground shadow-lg"
        >
          <p className="px-2 py-1.5 text-xs font-semibold text-muted-foreground">
            Switch Organization
          </p>
          {orgs.map((org) => (
            <button
              key={org.id}
              type="button"
              role="menuitem"
              onClick={() => {
                orgStore.getState().setActiveOrg(org);
                setOpen(false);
              }}
              className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-sm hover:bg-accent"
            >
              <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded bg-muted text-[10px] font-semibold">
                {orgInitials(org.name)}
              </span>
              <span className="flex-1 truncate text-left">{org.name}</span>
              {org.id === activeOrg.id && (
                <Check aria-label="Active" className="h-4 w-4 text-primary" />
              )}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
