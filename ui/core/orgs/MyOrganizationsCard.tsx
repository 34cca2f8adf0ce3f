import { Building2, Check } from 'lucide-react';
import { useEffect, useState } from 'react';
import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import { ImageOr } from '../components/ImageOr';
import { useStoreValue, type Store } from '../store/createStore';
import { orgStore, type OrgState } from './orgStore';

interface Props {
  api?: RestClient;
  orgs?: Store<OrgState>;
}

/** "My Organizations": the user's organisations with member counts; a click switches. */
export function MyOrganizationsCard({ api = windowApi, orgs = orgStore }: Props) {
  const list = useStoreValue(orgs, (state) => state.orgs);
  const active = useStoreValue(orgs, (state) => state.activeOrg);
  const [counts, setCounts] = useState<Record<string, number>>({});

  useEffect(() => {
    orgs
      .getState()
      .loadOrgs()
      .catch((error: unknown) => {
        console.warn('[Orgs] organisations not reloaded:', error);
      });
  }, [orgs]);

  useEffect(() => {
    let current = true;
    void Promise.all(
      list.map(async (org) => {
        const members = await api.listOrgMembers(org.id).catch(() => []);
        return [org.id, members.length] as const;
      }),
    ).then((entries) => {
      if (current) setCounts(Object.fromEntries(entries));
    });
    return () => {
      current = false;
    };
  }, [api, list]);

  if (list.length === 0) return null;
  return (
    <section className="rounded-lg border p-4">
      <h3 className="mb-3 flex items-center gap-2 font-medium">
        My Organizations
        <span className="rounded-full bg-secondary px-2 text-xs">
          {list.length} {list.length === 1 ? 'org' : 'orgs'}
        </span>
      </h3>
      <ul className="flex flex-col gap-2">
        {list.map((org) => {
          const isActive = org.id === active?.id;
          return (
            <li key={org.id}>
              <button
                type="button"
                className={`flex w-full items-center gap-3 rounded-md border p-2 text-left hover:bg-accent ${
                  isActive ? 'border-primary' : ''
                }`}
                onClick={() => {
                  orgs.getState().setActiveOrg(org);
                }}
              >
                <ImageOr
                  src={org.logo_url}
                  className="h-8 w-8 rounded"
                  fallback={<Building2 className="h-8 w-8 text-muted-foreground" aria-hidden />}
                />
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-1 text-sm font-medium">
                    {org.name}
                    {isActive && <Check className="h-4 w-4 text-green-600" aria-label="Active" />}
                  </div>
                  <div className="text-xs text-muted-foreground">
                    {counts[org.id] ?? 0} members · /{org.slug}
                  </div>
                </div>
                <span className="text-xs">{isActive ? 'Active' : 'Switch'}</span>
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
