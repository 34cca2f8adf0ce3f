import type { Location } from './types';

// The location the till sells from, remembered for the window's session per organisation and user.

export const locationKey = (orgId: string, userId: string | null) =>
  `pos_location_${orgId}_${userId ?? ''}`;

export function storedLocation(orgId: string, userId: string | null): string | null {
  return sessionStorage.getItem(locationKey(orgId, userId));
}

export function storeLocation(orgId: string, userId: string | null, locationId: string): void {
  sessionStorage.setItem(locationKey(orgId, userId), locationId);
}

/** The locations a member may sell at: their assigned ones, or every location when none are. */
export function usableLocations(all: readonly Location[], assigned: readonly string[]): Location[] {
  return assigned.length === 0
    ? [...all]
    : all.filter((location) => assigned.includes(location.id));
}

/**
 * The location to start with: a stored one that is usable, else the only usable one; null when
 * the member must choose (several) or cannot (none).
 */
export function initialLocation(usable: readonly Location[], stored: string | null): string | null {
  if (stored !== null && usable.some((location) => location.id === stored)) return stored;
  return usable.length === 1 ? (usable[0]?.id ?? null) : null;
}
