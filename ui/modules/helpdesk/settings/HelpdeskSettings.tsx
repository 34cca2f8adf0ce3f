import { useCallback, useEffect, useState } from 'react';
import { TabBar } from '../../../core/components/TabBar';
import { helpdeskApi } from '../api';
import type { Agent, Category, CategorySla, SlaPolicy } from '../types';
import { AgentsSettings } from './AgentsSettings';
import { CategoriesSettings } from './CategoriesSettings';
import { SlaSettings } from './SlaSettings';

type SubTab = 'agents' | 'categories' | 'sla';

const SUB_TABS: { key: SubTab; label: string }[] = [
  { key: 'agents', label: 'IT Personnel' },
  { key: 'categories', label: 'Categories' },
  { key: 'sla', label: 'SLA / KPIs' },
];

export interface SettingsData {
  agents: Agent[];
  categories: Category[];
  policies: SlaPolicy[];
  links: CategorySla[];
}

const EMPTY: SettingsData = { agents: [], categories: [], policies: [], links: [] };

/** A settings list, or an empty one when it fails to load. */
const orEmpty = <T,>(load: Promise<T[]>, what: string): Promise<T[]> =>
  load.catch((error: unknown) => {
    console.error(`[Helpdesk] Failed to load ${what}:`, error);
    return [];
  });

/** IT personnel, categories and service-level targets, loaded together. */
export function HelpdeskSettings({ orgId }: { orgId: string }) {
  const [tab, setTab] = useState<SubTab>('agents');
  const [data, setData] = useState<SettingsData>(EMPTY);

  const reload = useCallback(() => {
    void Promise.all([
      orEmpty(helpdeskApi.listHelpdeskAgents(orgId), 'agents'),
      orEmpty(helpdeskApi.listHelpdeskCategories(orgId), 'categories'),
      orEmpty(helpdeskApi.listSlaPolicies(orgId), 'SLA policies'),
      orEmpty(helpdeskApi.listCategorySLAs(orgId), 'category SLAs'),
    ]).then(([agents, categories, policies, links]) => {
      setData({ agents, categories, policies, links });
    });
  }, [orgId]);
  useEffect(reload, [reload]);

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 overflow-auto">
      <TabBar tabs={SUB_TABS} active={tab} onSelect={setTab} label="Settings" variant="pill" />
      {tab === 'agents' && <AgentsSettings orgId={orgId} agents={data.agents} onChanged={reload} />}
      {tab === 'categories' && (
        <CategoriesSettings orgId={orgId} categories={data.categories} onChanged={reload} />
      )}
      {tab === 'sla' && <SlaSettings orgId={orgId} data={data} onChanged={reload} />}
    </div>
  );
}
