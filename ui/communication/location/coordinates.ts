/** A point on the globe, in decimal degrees. */
export interface Coordinates {
  lat: number;
  lng: number;
}

/** A position shared in a conversation: where, and what the sender called it. */
export interface SharedLocation extends Coordinates {
  label: string;
}

const EARTH_RADIUS_KM = 6371;

/** Whether two values are a latitude (−90 to 90) and a longitude (−180 to 180). */
export function isValidPosition(lat: unknown, lng: unknown): boolean {
  return (
    typeof lat === 'number' &&
    typeof lng === 'number' &&
    Number.isFinite(lat) &&
    Number.isFinite(lng) &&
    Math.abs(lat) <= 90 &&
    Math.abs(lng) <= 180
  );
}

/** The coordinates as "lat, lng" with the given number of decimals. */
export function formatCoordinates({ lat, lng }: Coordinates, decimals: number): string {
  return `${lat.toFixed(decimals)}, ${lng.toFixed(decimals)}`;
}

const radians = (degrees: number): number => (degrees * Math.PI) / 180;

/** Great-circle distance between two points, in kilometres (haversine on a 6371 km sphere). */
export function distanceKm(from: Coordinates, to: Coordinates): number {
  const dLat = radians(to.lat - from.lat);
  const dLng = radians(to.lng - from.lng);
  const a =
    Math.sin(dLat / 2) ** 2 +
    Math.cos(radians(from.lat)) * Math.cos(radians(to.lat)) * Math.sin(dLng / 2) ** 2;
  return 2 * EARTH_RADIUS_KM * Math.atan2(Math.sqrt(a), Math.sqrt(1 - a));
}

/** "850m" below one kilometre, else "12.4km". */
export function formatDistance(km: number): string {
  return km < 1 ? `${String(Math.round(km * 1000))}m` : `${km.toFixed(1)}km`;
}
