import type { GeoLevel } from '../types';

// The country → zone → region → district choice: choosing a level clears every level below it.

export const GEO_ORDER: readonly GeoLevel[] = ['country', 'zone', 'region', 'district'];

export type GeoSelection = Record<GeoLevel, string>;

export const EMPTY_SELECTION: GeoSelection = { country: '', zone: '', region: '', district: '' };

/** The selection after choosing `id` at `level` (empty for none): the lower levels cleared. */
export function chooseLevel(selection: GeoSelection, level: GeoLevel, id: string): GeoSelection {
  const at = GEO_ORDER.indexOf(level);
  const next = { ...selection, [level]: id };
  for (const lower of GEO_ORDER.slice(at + 1)) next[lower] = '';
  return next;
}

/** The level above, whose choice a level's list depends on. */
export const parentLevel = (level: GeoLevel): GeoLevel | null =>
  GEO_ORDER[GEO_ORDER.indexOf(level) - 1] ?? null;
