import type { Country, District, GeoLevel, Region, Zone } from '../types';
import { asList, client, pathOf, query, required } from './common';

/** The path of each level's list and the field naming its parent. */
export const GEO_LEVELS: Record<GeoLevel, { path: string; parent: string | null }> = {
  country: { path: '/countries', parent: null },
  zone: { path: '/zones', parent: 'country_id' },
  region: { path: '/regions', parent: 'zone_id' },
  district: { path: '/districts', parent: 'region_id' },
};

export interface GeoItems {
  country: Country;
  zone: Zone;
  region: Region;
  district: District;
}

export async function listGeo<L extends GeoLevel>(
  orgId: string,
  level: L,
  parentId?: string,
): Promise<GeoItems[L][]> {
  const { path, parent } = GEO_LEVELS[level];
  const filters = parent === null ? {} : { [parent]: parentId };
  return asList<GeoItems[L]>(await client.get(orgId, `${path}${query(filters)}`));
}

export const listCountries = (orgId: string) => listGeo(orgId, 'country');
export const listZones = (orgId: string, countryId?: string) => listGeo(orgId, 'zone', countryId);
export const listRegions = (orgId: string, zoneId?: string) => listGeo(orgId, 'region', zoneId);
export const listDistricts = (orgId: string, regionId?: string) =>
  listGeo(orgId, 'district', regionId);

export function createGeo(orgId: string, level: GeoLevel, name: string, parentId?: string) {
  const { path, parent } = GEO_LEVELS[level];
  const body = parent === null ? { name } : { name, [parent]: parentId };
  return required(client.post<GeoItems[typeof level]>(orgId, path, body));
}

export function renameGeo(orgId: string, level: GeoLevel, id: string, name: string) {
  return required(client.put(orgId, `${GEO_LEVELS[level].path}${pathOf`/${id}`}`, { name }));
}

export async function deleteGeo(orgId: string, level: GeoLevel, id: string): Promise<void> {
  await client.delete(orgId, `${GEO_LEVELS[level].path}${pathOf`/${id}`}`);
}

export interface SeedResult {
  countries: number;
  zones: number;
  regions: number;
  districts: number;
}

export const seedTanzania = (orgId: string) =>
  required(client.post<SeedResult>(orgId, '/geo/seed-tanzania'));
