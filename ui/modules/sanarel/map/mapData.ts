import { listFacilities, listInstallations, loadAllPages } from '../api';
import type { Facility, Installation } from '../types';

// What the map shows: every facility and installation of the organisation, loaded page by page.

export const MAP_CENTER: [number, number] = [-6.7924, 39.2083];
export const MAP_ZOOM = 7;
export const MAX_TILE_ZOOM = 19;
export const FIT_OPTIONS = { padding: [50, 50] as [number, number], maxZoom: 13 };
export const FOCUS_ZOOM = 14;
export const PIN_COLOUR = '#2563eb';

export interface MapData {
  facilities: Facility[];
  installations: Installation[];
}

/**
 * Every facility and (when the member may read them) every installation; `onProgress` sees the
 * counts so far.
 */
export async function loadMapData(
  orgId: string,
  withInstallations: boolean,
  onProgress?: (loaded: number, total: number) => void,
): Promise<MapData> {
  let seen = { facilities: 0, facilityTotal: 0, installations: 0, installationTotal: 0 };
  const report = () =>
    onProgress?.(seen.facilities + seen.installations, seen.facilityTotal + seen.installationTotal);
  const [facilities, installations] = await Promise.all([
    loadAllPages(
      (page, perPage) => listFacilities(orgId, { page, per_page: perPage }),
      (loaded, total) => {
        seen = { ...seen, facilities: loaded.length, facilityTotal: total };
        report();
      },
    ),
    withInstallations
      ? loadAllPages(
          (page, perPage) => listInstallations(orgId, { page, per_page: perPage }),
          (loaded, total) => {
            seen = { ...seen, installations: loaded.length, installationTotal: total };
            report();
          },
        )
      : Promise.resolve([]),
  ]);
  return { facilities, installations };
}

export interface PinnedFacility {
  facility: Facility;
  position: [number, number];
  installations: Installation[];
}

const usable = (lat: number | null, lng: number | null): boolean =>
  typeof lat === 'number' &&
  typeof lng === 'number' &&
  Number.isFinite(lat) &&
  Number.isFinite(lng) &&
  Math.abs(lat) <= 90 &&
  Math.abs(lng) <= 180;

/** The facilities that can be pinned (valid coordinates), each with its installations. */
export function pinsOf(data: MapData): PinnedFacility[] {
  const byFacility = new Map<string, Installation[]>();
  for (const installation of data.installations) {
    const list = byFacility.get(installation.facility_id) ?? [];
    list.push(installation);
    byFacility.set(installation.facility_id, list);
  }
  return data.facilities
    .filter((facility) => usable(facility.latitude, facility.longitude))
    .map((facility) => ({
      facility,
      position: [facility.latitude ?? 0, facility.longitude ?? 0],
      installations: byFacility.get(facility.id) ?? [],
    }));
}

/** The pin's size and the point of it that sits on the position (its bottom tip). */
export const PIN_SIZE: [number, number] = [30, 42];
export const PIN_ANCHOR: [number, number] = [15, 42];

/** "Name", "Type", "3 installations": the lines of a pin's tooltip. */
export function tooltipLines(pin: PinnedFacility): string[] {
  const count = pin.installations.length;
  return [
    pin.facility.name,
    ...(pin.facility.type_name ? [pin.facility.type_name] : []),
    `${String(count)} installation${count === 1 ? '' : 's'}`,
  ];
}
