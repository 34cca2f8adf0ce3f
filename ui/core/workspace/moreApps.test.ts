import { describe, expect, it } from 'vitest';
import type { InstalledApp } from '../api/types';
import { AppUsageRanking } from './appUsage';
import type { WorkspaceModule } from './moduleRegistry';
import { filterApps, moreAppsPosition } from './moreApps';

const module = (slug: string, label: string): WorkspaceModule => ({
  tabKey: slug,
  slug,
  label,
  component: () => null,
});

describe('installed apps in the sidebar', () => {
  it('orders by openings, then last use, keeping the installed order for ties', () => {
    const modules = ['hr', 'pos', 'fleet', 'sms'].map((slug) => module(slug, slug));
    const ordered = AppUsageRanking.order(modules, {
      fleet: { count: 3, lastUsed: 10 },
      sms: { count: 3, lastUsed: 20 },
      pos: { count: 1, lastUsed: 5 },
    });
    expect(ordered.map((entry) => entry.slug)).toEqual(['sms', 'fleet', 'pos', 'hr']);
  });

  it('filters modules by label and other apps by name or category, trimmed and case-blind', () => {
    const modules = [module('helpdesk', 'IT Helpdesk'), module('pos', 'Point of Sale')];
    const others: InstalledApp[] = [
      { slug: 'notes', name: 'Team Notes', category: 'Productivity' },
      { slug: 'crm', name: 'Deals', category: 'Sales' },
    ];
    const names = (search: string) => {
      const shown = filterApps(modules, others, search);
      return [...shown.modules.map((m) => m.label), ...shown.otherApps.map((a) => a.name)];
    };
    expect(names('  help ')).toEqual(['IT Helpdesk']);
    expect(names('SALE')).toEqual(['Point of Sale', 'Deals']);
    expect(names('product')).toEqual(['Team Notes']);
    expect(names('zzz')).toEqual([]);
  });

  it('opens the panel beside the sidebar, 100 px above the button, at least 60 px down', () => {
    expect(moreAppsPosition(true, 400)).toEqual({ left: 72, top: 300 });
    expect(moreAppsPosition(false, 120)).toEqual({ left: 200, top: 60 });
  });
});
