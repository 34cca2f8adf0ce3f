import { CheckCircle2, Search } from 'lucide-react';
import { useEffect, useState } from 'react';
import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import { OrgRequiredScreen } from '../orgs/OrgRequiredScreen';
import { orgStore, type OrgState } from '../orgs/orgStore';
import type { Store } from '../store/createStore';
import { Spinner } from '../workspace/Spinner';
import { authStore } from '../auth/authStore';
import { useStoreValue } from '../store/createStore';
import { AdminView } from './AdminView';
import { AppDetails } from './AppDetails';
import { DeveloperPortal } from './developer/DeveloperPortal';
import { InstallButton } from './InstallButton';
import { useAppInstaller } from './useAppInstaller';
import { AppIcon, Stars } from './AppIcon';
import { CATEGORIES, categoryText, plural, readSearchAnswer, type CatalogueApp } from './catalogue';

interface Props {
  api?: RestClient;
  orgs?: Store<OrgState>;
}

/** The "Marketplace" tab: browse the catalogue and open an app's details. */
export function MarketplaceScreen({ api = windowApi, orgs = orgStore }: Props) {
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('all');
  const [listing, setListing] = useState<{ key: string; apps: CatalogueApp[] } | null>(null);
  const [reloads, setReloads] = useState(0);
  const [openApp, setOpenApp] = useState<CatalogueApp | null>(null);
  const [view, setView] = useState<'browse' | 'developer' | 'admin'>('browse');
  const isPlatformAdmin = useStoreValue(authStore, (state) => state.isPlatformAdmin);
  const installer = useAppInstaller(api, orgs, () => {
    setReloads((value) => value + 1);
  });
  const listKey = `${search}\n${category}\n${reloads}`;

  useEffect(() => {
    let current = true;
    const text = search.trim();
    void api
      .searchApps({
        ...(text !== '' ? { q: text } : {}),
        ...(category !== 'all' ? { category } : {}),
      })
      .then(readSearchAnswer)
      .catch((error: unknown) => {
        console.warn('[Marketplace] apps not loaded:', error);
        return [];
      })
      .then((apps) => {
        if (current) setListing({ key: listKey, apps });
      });
    return () => {
      current = false;
    };
  }, [api, search, category, listKey]);

  if (installer.needsOrg) {
    return <OrgRequiredScreen orgs={orgs} onBack={installer.closeNeedsOrg} />;
  }

  const orgName = installer.activeOrg?.name ?? 'your organization';
  const header = (
    <header className="flex items-start justify-between border-b p-6">
      <div>
        <h1 className="text-2xl font-semibold">Marketplace</h1>
        <p className="text-sm text-muted-foreground">Browse and install apps for {orgName}</p>
      </div>
      <span className="text-sm text-muted-foreground">
        {plural(installer.installedCount, 'app')} installed
      </span>
    </header>
  );
  const views = (
    <nav className="flex gap-2 border-b px-6" role="tablist">
      {(
        [
          ['browse', 'Browse'],
          ['developer', 'Developer'],
          ...(isPlatformAdmin ? ([['admin', 'Admin']] as const) : []),
        ] as const
      ).map(([key, label]) => (
        <button
          key={key}
          type="button"
          role="tab"
          aria-selected={view === key}
          className={`px-3 py-2 text-sm ${view === key ? 'border-b-2 border-primary font-medium' : ''}`}
          onClick={() => {
            setView(key);
            setOpenApp(null);
          }}
        >
          {label}
        </button>
      ))}
    </nav>
  );

  if (view === 'admin' && isPlatformAdmin) {
    return (
      <div className="flex h-full flex-col overflow-auto">
        {header}
        {views}
        <AdminView api={api} />
      </div>
    );
  }

  if (view === 'developer') {
    return (
      <div className="flex h-full flex-col overflow-auto">
        {header}
        {views}
        <DeveloperPortal api={api} org={installer.activeOrg} />
      </div>
    );
  }

  if (openApp !== null) {
    return (
      <div className="flex h-full flex-col overflow-auto">
        {header}
        <AppDetails
          api={api}
          app={openApp}
          installer={installer}
          onBack={() => {
            setOpenApp(null);
          }}
        />
      </div>
    );
  }

  const loading = listing?.key !== listKey;
  const apps = listing?.apps ?? [];
  return (
    <div className="flex h-full flex-col overflow-auto">
      {header}
      {views}
      <div className="flex flex-col gap-4 p-6">
        <label className="relative block max-w-md">
          <Search className="absolute left-2 top-2.5 h-4 w-4 text-muted-foreground" aria-hidden />
          <input
            className="w-full rounded-md border bg-background py-2 pl-8 pr-2 text-sm"
            placeholder="Search apps..."
            value={search}
            onChange={(event) => {
              setSearch(event.target.value);
            }}
          />
        </label>
        <div className="flex flex-wrap gap-2">
          {CATEGORIES.map(([key, label]) => (
            <button
              key={key}
              type="button"
              aria-pressed={category === key}
              className={`rounded-full border px-3 py-1 text-xs ${
                category === key ? 'bg-primary text-primary-foreground' : 'hover:bg-accent'
              }`}
              onClick={() => {
                setCategory(key);
              }}
            >
              {label}
            </button>
          ))}
        </div>
        {loading ? (
          <div className="flex justify-center p-10">
            <Spinner className="h-8 w-8" />
          </div>
        ) : apps.length === 0 ? (
          <div className="p-10 text-center">
            <p className="font-medium">No apps found</p>
            <p className="text-sm text-muted-foreground">Try a different search or category</p>
          </div>
        ) : (
          <ul className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
            {apps.map((app) => (
              <li key={app.id}>
                <div
                  role="button"
                  tabIndex={0}
                  data-testid={`app-card-${app.slug}`}
                  className="flex h-full cursor-pointer flex-col gap-2 rounded-lg border p-4 hover:bg-accent/40"
                  onClick={() => {
                    setOpenApp(app);
                  }}
                  onKeyDown={(event) => {
                    // Keys pressed on the Install button inside reach the card too; only the
                    // card's own focus opens the details.
                    if (event.target !== event.currentTarget) return;
                    if (event.key === 'Enter' || event.key === ' ') {
                      event.preventDefault();
                      setOpenApp(app);
                    }
                  }}
                >
                  <div className="flex items-start gap-3">
                    <AppIcon app={app} />
                    <div className="min-w-0 flex-1">
                      <div className="flex items-center gap-1 font-medium">
                        {app.name}
                        {installer.isInstalled(app) && (
                          <CheckCircle2 className="h-4 w-4 text-green-600" aria-label="Installed" />
                        )}
                      </div>
                      <div className="text-xs text-muted-foreground">
                        {categoryText(app.category)}
                        {app.requires_org && installer.activeOrg === null && (
                          <span className="ml-2 rounded bg-amber-100 px-1 text-amber-900">
                            {' Org required'}
                          </span>
                        )}
                      </div>
                    </div>
                  </div>
                  <p className="line-clamp-2 text-sm text-muted-foreground">{app.description}</p>
                  <div className="mt-auto flex items-center justify-between gap-2 text-xs">
                    <span className="flex items-center gap-1">
                      <Stars value={app.avg_rating} className="h-3.5 w-3.5" />
                      {app.avg_rating > 0 && app.avg_rating.toFixed(1)}
                      <span className="text-muted-foreground">
                        {plural(app.install_count, 'install')}
                      </span>
                    </span>
                    <InstallButton app={app} installer={installer} />
                  </div>
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}
