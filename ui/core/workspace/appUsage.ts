import type { RestClient } from '../api/restClient';
import { createStore, type Store } from '../store/createStore';

interface UsageEntry {
  count: number;
  lastUsed: number;
}

interface UsageState {
  ranking: Record<string, UsageEntry>;
}

/** How often and how lately each app was opened; orders the sidebar's apps. */
export class AppUsageRanking {
  readonly store: Store<UsageState> = createStore<UsageState>(() => ({ ranking: {} }));
  private loadGeneration = 0;

  /** Replaces the ranking with the signed-in user's, from the service; a failure keeps the old one. */
  async load(api: Pick<RestClient, 'listAppUsage'>): Promise<void> {
    const generation = (this.loadGeneration += 1);
    try {
      const entries = await api.listAppUsage();
      if (generation !== this.loadGeneration) return;
      const ranking: Record<string, UsageEntry> = {};
      for (const entry of entries) {
        const lastUsed = entry.last_used === null ? 0 : Date.parse(entry.last_used);
        ranking[entry.app_slug] = {
          count: entry.open_count,
          lastUsed: Number.isNaN(lastUsed) ? 0 : lastUsed,
        };
      }
      this.store.setState({ ranking });
    } catch (error) {
      console.warn('[Apps] usage not loaded:', error);
    }
  }

  /** Counts one opening now and tells the service; a failure to tell it is ignored. */
  record(api: RestClient, slug: string): void {
    const { ranking } = this.store.getState();
    const entry = ranking[slug] ?? { count: 0, lastUsed: 0 };
    this.store.setState({
      ranking: { ...ranking, [slug]: { count: entry.count + 1, lastUsed: Date.now() } },
    });
    api.trackAppUsage(slug).catch((error: unknown) => {
      console.debug('[Apps] usage not recorded:', error);
    });
  }

  /** Most opened first, then most recent; ties keep their given order. */
  static order<T extends { slug: string }>(
    items: readonly T[],
    ranking: UsageState['ranking'],
  ): T[] {
    const zero = { count: 0, lastUsed: 0 };
    return items
      .map((item, index) => ({ item, index, usage: ranking[item.slug] ?? zero }))
      .sort(
        (a, b) =>
          b.usage.count - a.usage.count || b.usage.lastUsed - a.usage.lastUsed || a.index - b.index,
      )
      .map(({ item }) => item);
  }
}

export const appUsage = new AppUsageRanking();
